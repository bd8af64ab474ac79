// Saves killed with SIGKILL at random moments while they write in place, as
// they do in a folder the player may not add files to. Both records must stay
// exactly 3 bytes with the old or the new value. records/tests/KilledSaveTest
// does the same for saves through a temporary file and a rename; here the
// saving child is refused new files, so every save takes the other way.
#include <fcntl.h>
#include <unistd.h>

#include <optional>

#include <gtest/gtest.h>

#include "records/RecordLayout.h"
#include "records/Records.h"
#include "tests/hardening/RecordBytes.h"
#include "tests/support/FileBytes.h"
#include "tests/support/KillLoop.h"
#include "tests/support/Nobody.h"
#include "tests/support/TempFolder.h"

namespace pellamo::hardening {
namespace {

namespace fs = std::filesystem;
using testsupport::UserIds;

constexpr std::int16_t BestA = 0x0102, BestB = -2;  // both bytes differ
constexpr std::uint8_t SpeedA = 7, SpeedB = 250;

bool CanAddFileTo(const fs::path& folder) {
    const fs::path probe = folder / "probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

Bytes AsBytes(const records::RecordBytes& bytes) { return Bytes(bytes.begin(), bytes.end()); }

bool OneOf(const std::optional<Bytes>& record, const records::RecordBytes& a, const records::RecordBytes& b) {
    return record == AsBytes(a) || record == AsBytes(b);
}

TEST(KilledInPlaceSave, BothRecordsStayWholeWithTheOldOrTheNewValue) {
    testsupport::TempFolder root("pellamo-hardening");
    const fs::path folder = root / "work";
    fs::create_directory(folder);
    const fs::path recFile = folder / records::BestFileName;
    const fs::path speedFile = folder / records::SpeedFileName;
    testsupport::WriteBytes(recFile, AsBytes(records::EncodeBest(BestA)));
    testsupport::WriteBytes(speedFile, AsBytes(records::EncodeSpeed(SpeedA)));

    // Root may add files anywhere, so as root the saver becomes nobody, who
    // owns the records but not their folder.
    std::optional<UserIds> user;
    if (::geteuid() == 0) {
        user = testsupport::NobodyUser();
        if (!user) GTEST_SKIP() << "no user nobody to save as";
        testsupport::LetThrough(root.Path());
        testsupport::GiveTo(recFile, *user);
        testsupport::GiveTo(speedFile, *user);
    }
    // The temporary folder gives write access back before it is removed.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

    testsupport::Saver saver;
    saver.prepare = [&]() -> std::string {
        // A saver that stays root would prove nothing: it fails the case.
        if (user && !testsupport::BecomeUser(*user)) ::_exit(3);
        if (CanAddFileTo(folder)) return "the saver may add files to the folder, so saves would not write in place";
        return {};
    };
    saver.save = [&](bool second) {
        records::SaveBest(second ? BestB : BestA, folder);
        records::SaveSpeed(second ? SpeedB : SpeedA, folder);
    };
    saver.checkAfterKill = [&](int iteration) {
        SCOPED_TRACE(::testing::Message() << "iteration " << iteration);
        EXPECT_TRUE(OneOf(testsupport::ReadBytesIfAny(recFile), records::EncodeBest(BestA), records::EncodeBest(BestB)))
            << "rec.bin holds " << testsupport::DescribeFile(recFile);
        EXPECT_TRUE(
            OneOf(testsupport::ReadBytesIfAny(speedFile), records::EncodeSpeed(SpeedA), records::EncodeSpeed(SpeedB)))
            << "speed.bin holds " << testsupport::DescribeFile(speedFile);
        return !HasFailure();
    };
    testsupport::KillLoopPlan plan;
    plan.iterations = 300;
    plan.minIterations = 100;
    plan.budget = std::chrono::seconds(5);
    plan.maxDelayMicroseconds = 800;
    plan.seed = 4242;
    const testsupport::KillLoopResult result = testsupport::RunKillLoop(plan, saver);
    if (!result.skipped.empty()) GTEST_SKIP() << result.skipped;
    ASSERT_EQ(result.failure, "");

    EXPECT_EQ(testsupport::NamesIn(folder), (std::vector<std::string>{records::BestFileName, records::SpeedFileName}));
    // Without kills inside a save the loop would prove nothing.
    EXPECT_GT(result.killedInsideSave, result.iterations / 4) << "of " << result.iterations << " kills";
    RecordProperty("Iterations", result.iterations);
    RecordProperty("KilledInsideSave", result.killedInsideSave);
}

}  // namespace
}  // namespace pellamo::hardening
