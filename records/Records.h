// The two record files: "rec.bin" holds the best level, "speed.bin" the tempo
// setting, 3 bytes each, in the working directory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pellamo::records {

class PendingCreations;

inline constexpr const char* BestFileName = "rec.bin";
inline constexpr const char* SpeedFileName = "speed.bin";

// The values a record file is created with when it cannot be opened.
inline constexpr std::int16_t DefaultBest = 0;
inline constexpr std::uint8_t DefaultSpeed = 3;

// A record file that can be neither opened nor created. what() is the text
// the error box shows: "ファイル rec.bin を作成できません.", the file's name
// between these two.
inline constexpr std::string_view CannotCreateBefore = "ファイル ";
inline constexpr std::string_view CannotCreateAfter = " を作成できません.";
class RecordFileError : public std::runtime_error {
public:
    explicit RecordFileError(const std::string& fileName);
    const std::string& FileName() const { return fileName_; }

private:
    std::string fileName_;
};

// Reads Best from "rec.bin", then Speed from "speed.bin". A value byte the
// file lacks keeps its prior content; a file that cannot be opened gives the
// default (0, 3) and is created holding it. Throws RecordFileError when a
// file can be neither opened nor created. `folder` empty means the working
// directory.
void LoadRecords(std::int16_t& best, std::uint8_t& speed, const std::filesystem::path& folder = {});
// The same, except that a file it creates is only written to its temporary:
// it is put in its place by `toCreate`, later. Whether the file can be
// created is known here all the same, and the error thrown here; only a
// failure of the disk itself, or a folder changed meanwhile, shows later.
void LoadRecords(std::int16_t& best, std::uint8_t& speed, PendingCreations& toCreate,
                 const std::filesystem::path& folder = {});

// Replace the record file whole, so that a crash leaves the old or the new
// record and never a torn one. Throws RecordFileError on failure.
void SaveBest(std::int16_t best, const std::filesystem::path& folder = {});
void SaveSpeed(std::uint8_t speed, const std::filesystem::path& folder = {});

}  // namespace pellamo::records
