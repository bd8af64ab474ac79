#include "records/Records.h"

#include <optional>
#include <utility>

#include "records/PendingCreations.h"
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
// `value` the default and creates the file holding it: in the usual case,
// where nothing has its name, by a temporary left to `toCreate` to put in
// place; in any other, whole and at once, as a save would. An existing file is
// never rewritten here, so a long or odd file survives until a real save.
template <typename Value, typename Decode, typename Encode>
void LoadOne(const std::filesystem::path& folder, const char* fileName, Value& value, Value defaultValue, Decode decode,
             Encode encode, PendingCreations& toCreate) {
    RecordBytes bytes{};
    if (const auto count = ReadRecordFile(folder / fileName, bytes)) {
        value = decode(bytes.data(), *count, value);
        return;
    }
    value = defaultValue;
    if (std::optional<StagedRecordFile> staged = StageNewRecordFile(folder, fileName, encode(value))) {
        toCreate.Add(fileName, std::move(*staged));
        return;
    }
    WriteOrThrow(folder, fileName, encode(value));
}

}  // namespace

RecordFileError::RecordFileError(const std::string& fileName)
    : std::runtime_error(std::string(CannotCreateBefore) + fileName + std::string(CannotCreateAfter)),
      fileName_(fileName) {}

void LoadRecords(std::int16_t& best, std::uint8_t& speed, const std::filesystem::path& folder) {
    PendingCreations toCreate;
    LoadRecords(best, speed, toCreate, folder);
    toCreate.FinishAll();
}

void LoadRecords(std::int16_t& best, std::uint8_t& speed, PendingCreations& toCreate,
                 const std::filesystem::path& folder) {
    // A save killed part-way, or a start killed before its records were in
    // place, leaves a temporary file; this start clears them.
    for (const char* fileName : {BestFileName, SpeedFileName}) {
        RemoveLeftoverTemporaries(folder, fileName);
    }
    LoadOne(folder, BestFileName, best, DefaultBest, DecodeBest, EncodeBest, toCreate);
    LoadOne(folder, SpeedFileName, speed, DefaultSpeed, DecodeSpeed, EncodeSpeed, toCreate);
}

void SaveBest(std::int16_t best, const std::filesystem::path& folder) {
    WriteOrThrow(folder, BestFileName, EncodeBest(best));
}

void SaveSpeed(std::uint8_t speed, const std::filesystem::path& folder) {
    WriteOrThrow(folder, SpeedFileName, EncodeSpeed(speed));
}

}  // namespace pellamo::records
