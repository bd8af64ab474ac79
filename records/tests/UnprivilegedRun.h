// Runs a records call in a child process for which a folder's permission
// bits really apply. Root ignores them, so as root the child first becomes
// the unprivileged user "nobody".
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace pellamo::records::testing {

enum class ChildStatus {
    Returned,
    ThrewRecordFileError,
    ThrewSomethingElse,
    Unsupported,  // the folder could not be made read-only for the child
    Died,
};

struct ChildOutcome {
    ChildStatus status = ChildStatus::Died;
    std::int16_t best = 0;
    std::uint8_t speed = 0;
    std::string errorFileName;
    std::string message;  // what() of the exception, or why it is unsupported
};

// `action` receives the values to fill in; the child reports them back.
// `mustStayUnwritable` is a read-only folder (no file may be made in it) or
// a read-only file; the case is Unsupported when the child could write it.
ChildOutcome RunUnprivileged(const std::filesystem::path& mustStayUnwritable,
                             const std::function<void(std::int16_t& best, std::uint8_t& speed)>& action);

// Runs `action` in a child process as the calling user, for a call that
// might hang: like every child here it is killed after ChildDeadlineSeconds
// and then reports ChildStatus::Died.
ChildOutcome RunInChild(const std::function<void(std::int16_t& best, std::uint8_t& speed)>& action);

inline constexpr unsigned ChildDeadlineSeconds = 20;

// Hands a file to the user the child runs as, so that the child may write it.
void GiveToUnprivilegedUser(const std::filesystem::path& file);

}  // namespace pellamo::records::testing
