#include "records/Records.h"

#include "records/RecordFileIo.h"
#include "records/RecordLayout.h"
#include "records/SaveTemporaries.h"

namespace pellamo::records {
namespace {

void WriteOrThrow(const std::filesystem::path& folder, const char* fileName, const RecordBytes& bytes) {
    if (!WriteRecordFile(folder, fileName, bytes)) {
        throw RecordFileError(fileName);
    }
}

// Reads one record over `value`, or, when its file cannot be opened, gives
// `value` the default and creates the file holding it. An existing file is
// never rewritten here, so a long or odd file survives until a real save.
template <typename Value, typename Decode, typename Encode>
void LoadOne(const std::filesystem::path& folder, const char* fileName, Value& value, Value defaultValue, Decode decode,
             Encode encode) {
    RecordBytes bytes{};
    if (const auto count = ReadRecordFile(folder / fileName, bytes)) {
        value = decode(bytes.data(), *count, value);
        return;
    }
    value = defaultValue;
    WriteOrThrow(folder, fileName, encode(value));
}

}  // namespace

RecordFileError::RecordFileError(const std::string& fileName)
    : std::runtime_error(std::string(CannotCreateBefore) + fileName + std::string(CannotCreateAfter)),
      fileName_(fileName) {}

void LoadRecords(std::int16_t& best, std::uint8_t& speed, const std::filesystem::path& folder) {
    // A save killed part-way leaves its temporary file; this start clears them.
    for (const char* fileName : {BestFileName, SpeedFileName}) {
        RemoveLeftoverTemporaries(folder, fileName);
    }
    LoadOne(folder, BestFileName, best, DefaultBest, DecodeBest, EncodeBest);
    LoadOne(folder, SpeedFileName, speed, DefaultSpeed, DecodeSpeed, EncodeSpeed);
}

void SaveBest(std::int16_t best, const std::filesystem::path& folder) {
    WriteOrThrow(folder, BestFileName, EncodeBest(best));
}

void SaveSpeed(std::uint8_t speed, const std::filesystem::path& folder) {
    WriteOrThrow(folder, SpeedFileName, EncodeSpeed(speed));
}

}  // namespace pellamo::records
