// A first start's records written to locked temporaries and put in place
// later: nothing at the records' names until then, the exact bytes after, no
// litter when putting one in place fails, and a start killed in between
// leaving the next start a first start again, with nothing saved lost.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "records/PendingCreations.h"
#include "records/Records.h"
#include "records/SaveTemporaries.h"
#include "records/tests/RecordTestFiles.h"
#include "records/tests/UnprivilegedRun.h"

namespace pellamo::records {
namespace {

// The one temporary of `recordName` in the folder, if there is exactly one.
std::optional<std::filesystem::path> OnlyTemporaryOf(const std::filesystem::path& folder, const char* recordName) {
    std::optional<std::filesystem::path> found;
    for (const std::string& name : NamesIn(folder)) {
        if (!IsSaveTemporaryName(name, recordName)) continue;
        if (found) return std::nullopt;
        found = folder / name;
    }
    return found;
}

bool HeldLocked(const std::filesystem::path& file) {
    const UniqueFd other(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    return other.IsOpen() && ::flock(other.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

const std::vector<std::string> BothRecords{BestFileName, SpeedFileName};
const Bytes DefaultBestBytes{0x00, 0x00, 0x00};
const Bytes DefaultSpeedBytes{0x03, 0x00, 0x00};

// A start's load for the cases that look only at the files.
void LoadInto(PendingCreations& toCreate, const std::filesystem::path& folder) {
    std::int16_t best = 0;
    std::uint8_t speed = 0;
    LoadRecords(best, speed, toCreate, folder);
}

TEST(PendingCreations, AFirstStartPutsNothingInPlaceUntilFinished) {
    TempFolder folder;
    std::int16_t best = 77;
    std::uint8_t speed = 9;
    PendingCreations toCreate;

    LoadRecords(best, speed, toCreate, folder.Path());

    EXPECT_EQ(best, DefaultBest);
    EXPECT_EQ(speed, DefaultSpeed);
    EXPECT_EQ(NamesIn(folder.Path()).size(), 2u) << "only the two temporaries";
    const struct {
        const char* record;
        Bytes bytes;
    } expected[] = {{BestFileName, DefaultBestBytes}, {SpeedFileName, DefaultSpeedBytes}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.record);
        EXPECT_FALSE(std::filesystem::exists(folder / e.record));
        const std::optional<std::filesystem::path> temporary = OnlyTemporaryOf(folder.Path(), e.record);
        ASSERT_TRUE(temporary);
        // Locked, so that no other start takes it for a killed save's.
        EXPECT_TRUE(HeldLocked(*temporary));
        EXPECT_EQ(ReadBytes(*temporary), e.bytes);
        EXPECT_TRUE(toCreate.Holds(e.record));
    }

    toCreate.FinishAll();

    EXPECT_TRUE(toCreate.Empty());
    EXPECT_EQ(NamesIn(folder.Path()), BothRecords);
    for (const auto& e : expected) EXPECT_EQ(ReadBytes(folder / e.record), e.bytes) << e.record;
}

TEST(PendingCreations, WhatIsLeftIsPutInPlaceWhenTheyGo) {
    TempFolder folder;
    {
        PendingCreations toCreate;
        LoadInto(toCreate, folder.Path());
        EXPECT_TRUE(toCreate.Finish(SpeedFileName));
        EXPECT_EQ(ReadBytes(folder / SpeedFileName), DefaultSpeedBytes);
        EXPECT_FALSE(std::filesystem::exists(folder / BestFileName));
    }
    EXPECT_EQ(NamesIn(folder.Path()), BothRecords);
    EXPECT_EQ(ReadBytes(folder / BestFileName), DefaultBestBytes);
}

// A folder put where the record goes after the start: the rename is refused.
TEST(PendingCreations, ARecordThatCannotBePutInPlaceIsReportedAndLeavesNoTemporary) {
    TempFolder folder;
    PendingCreations toCreate;
    LoadInto(toCreate, folder.Path());
    std::filesystem::create_directory(folder / BestFileName);
    WriteBytes(folder / BestFileName / "inside", {0x01});

    try {
        toCreate.FinishAll();
        ADD_FAILURE() << "no RecordFileError";
    } catch (const RecordFileError& error) {
        EXPECT_EQ(error.FileName(), BestFileName);
    }

    EXPECT_TRUE(toCreate.Empty());
    // The other record is still put in place, and nothing else is left.
    EXPECT_EQ(NamesIn(folder.Path()), BothRecords);
    EXPECT_EQ(ReadBytes(folder / SpeedFileName), DefaultSpeedBytes);
    EXPECT_EQ(NamesIn(folder / BestFileName), (std::vector<std::string>{"inside"}));
}

// Whatever already has a record's name is dealt with at once, as today's
// whole write does, so that whether the start fails is known before the frame.
struct TakenNameCase {
    const char* label;
    std::function<void(const std::filesystem::path& record)> take;
    bool throws;
};

void PrintTo(const TakenNameCase& c, std::ostream* out) { *out << c.label; }

class TakenName : public ::testing::TestWithParam<TakenNameCase> {};

TEST_P(TakenName, IsDecidedAtOnceAndNeverLeftPending) {
    const TakenNameCase& c = GetParam();
    TempFolder folder;
    c.take(folder / BestFileName);
    PendingCreations toCreate;

    std::optional<std::string> failedFile;
    try {
        LoadInto(toCreate, folder.Path());
    } catch (const RecordFileError& error) {
        failedFile = error.FileName();
    }

    EXPECT_FALSE(toCreate.Holds(BestFileName));
    if (c.throws) {
        EXPECT_EQ(failedFile, BestFileName);
    } else {
        EXPECT_EQ(failedFile, std::nullopt);
        EXPECT_FALSE(std::filesystem::is_symlink(folder / BestFileName));
        EXPECT_EQ(ReadBytes(folder / BestFileName), DefaultBestBytes);
    }
    EXPECT_FALSE(OnlyTemporaryOf(folder.Path(), BestFileName)) << "a temporary of rec.bin is left";
}

INSTANTIATE_TEST_SUITE_P(
    Table, TakenName,
    ::testing::Values(
        TakenNameCase{"AFolder", [](const auto& record) { std::filesystem::create_directory(record); }, true},
        TakenNameCase{"ADanglingLink", [](const auto& record) { std::filesystem::create_symlink("nowhere", record); },
                      false}),
    [](const ::testing::TestParamInfo<TakenNameCase>& info) { return info.param.label; });

// A start killed before its records were put in place: the child ends by
// _exit, as a killed process would, without finishing anything.
struct KilledStartCase {
    const char* label;
    std::optional<Bytes> savedBest;  // what the player saved before, if anything
};

void PrintTo(const KilledStartCase& c, std::ostream* out) { *out << c.label; }

class KilledStart : public ::testing::TestWithParam<KilledStartCase> {};

TEST_P(KilledStart, LeavesNoRecordAndTheNextStartIsAFirstStart) {
    const KilledStartCase& c = GetParam();
    TempFolder folder;
    if (c.savedBest) WriteBytes(folder / BestFileName, *c.savedBest);

    const testing::ChildOutcome outcome = testing::RunInChild([&](std::int16_t& best, std::uint8_t& speed) {
        // Never destroyed: the child's _exit skips it, as a kill would.
        auto* const neverFinished = new PendingCreations;
        LoadRecords(best, speed, *neverFinished, folder.Path());
    });
    ASSERT_EQ(outcome.status, testing::ChildStatus::Returned) << outcome.message;

    EXPECT_FALSE(std::filesystem::exists(folder / SpeedFileName));
    EXPECT_TRUE(OnlyTemporaryOf(folder.Path(), SpeedFileName)) << "the killed start left no temporary";
    if (c.savedBest) {
        EXPECT_EQ(ReadBytes(folder / BestFileName), *c.savedBest);
    } else {
        EXPECT_FALSE(std::filesystem::exists(folder / BestFileName));
    }

    std::int16_t best = 77;
    std::uint8_t speed = 9;
    LoadRecords(best, speed, folder.Path());

    EXPECT_EQ(speed, DefaultSpeed);
    EXPECT_EQ(NamesIn(folder.Path()), BothRecords) << "the killed start's temporaries are still there";
    EXPECT_EQ(ReadBytes(folder / SpeedFileName), DefaultSpeedBytes);
    EXPECT_EQ(ReadBytes(folder / BestFileName), c.savedBest.value_or(DefaultBestBytes));
}

INSTANTIATE_TEST_SUITE_P(Table, KilledStart,
                         ::testing::Values(KilledStartCase{"InAnEmptyFolder", std::nullopt},
                                           KilledStartCase{"WithASavedBest", Bytes{0x05, 0x01, 0x00}}),
                         [](const ::testing::TestParamInfo<KilledStartCase>& info) { return info.param.label; });

}  // namespace
}  // namespace pellamo::records
