// The process's file creation mask (umask), read without changing it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string_view>

namespace pellamo::records {

// umask() can only be read by setting it, which would for a moment widen the
// mode of whatever another thread creates; the kernel shows the mask in
// /proc/self/status instead. Nothing where that file cannot be read.
std::optional<mode_t> FileCreationMask();

// The mask in the text of /proc/self/status (a line "Umask:\t0022"); nothing
// when that line is missing or does not hold a permission mask in octal.
std::optional<mode_t> ParseFileCreationMask(std::string_view status);

}  // namespace pellamo::records
