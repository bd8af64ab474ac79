// A save killed with SIGKILL at a random moment must leave the record whole:
// exactly 3 bytes holding either the old or the new value, and whatever else
// it left must be gone after the next start.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <random>

#include "RecordLayout.h"
#include "Records.h"
#include "TempFolder.h"

namespace pellamo::records {
namespace {

using testing::Bytes;
using testing::ReadBytes;
using testing::TempFolder;

constexpr int Iterations = 200;
// Forking is slow under the sanitizers, so the loop also stops after a time
// budget, but never before enough kills to mean something.
constexpr int MinIterations = 40;
constexpr auto TimeBudget = std::chrono::seconds(2);
constexpr int MaxDelayMicroseconds = 500;

// Shared with the saving child, so the parent knows where the child was
// when it died without relying on how the save works.
struct SaverProgress {
    std::atomic<int> insideSave;
};

struct KilledCase {
    const char* label;
    const char* fileName;
    std::function<void(bool second, const std::filesystem::path&)> save;
    RecordBytes first;
    RecordBytes second;
};

void PrintTo(const KilledCase& c, std::ostream* out) { *out << c.label; }

class KilledSave : public ::testing::TestWithParam<KilledCase> {};

[[noreturn]] void SaveForever(const KilledCase& c, const std::filesystem::path& folder,
                              SaverProgress& progress, int readyFd)
{
    try {
        bool second = true;
        bool announced = false;
        for (;;) {
            progress.insideSave.store(1);
            c.save(second, folder);
            progress.insideSave.store(0);
            second = !second;
            if (!announced) {
                // The parent starts its clock only once saving really runs.
                announced = ::write(readyFd, "r", 1) == 1;
            }
        }
    } catch (...) {
        ::_exit(2);
    }
}

void SleepMicroseconds(int microseconds)
{
    timespec pause{0, static_cast<long>(microseconds) * 1000};
    while (::nanosleep(&pause, &pause) != 0) {
    }
}

Bytes AsBytes(const RecordBytes& bytes)
{
    return Bytes(bytes.begin(), bytes.end());
}

TEST_P(KilledSave, RecordIsAlwaysTheOldOrTheNewValue)
{
    const KilledCase& c = GetParam();
    TempFolder folder;
    c.save(false, folder.Path());

    void* shared = ::mmap(nullptr, sizeof(SaverProgress), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* progress = new (shared) SaverProgress{};

    std::mt19937 random(12345);  // fixed, so a failure can be replayed
    std::uniform_int_distribution<int> delay(0, MaxDelayMicroseconds);
    int killedInsideSave = 0;
    int firstSeen = 0;
    int secondSeen = 0;
    int leftoversSeen = 0;

    const auto deadline = std::chrono::steady_clock::now() + TimeBudget;
    int iterationsRun = 0;
    for (int i = 0; i < Iterations && (i < MinIterations || std::chrono::steady_clock::now() < deadline);
         ++i) {
        ++iterationsRun;
        SCOPED_TRACE(::testing::Message() << "iteration " << i);
        progress->insideSave.store(0);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            SaveForever(c, folder.Path(), *progress, ready[1]);
        }
        ::close(ready[1]);
        char signal = 0;
        const bool started = ::read(ready[0], &signal, 1) == 1;
        ::close(ready[0]);

        if (started) {
            SleepMicroseconds(delay(random));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(started) << "the saving child failed before its first save, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        killedInsideSave += progress->insideSave.load();

        const Bytes record = ReadBytes(folder / c.fileName);
        if (record == AsBytes(c.first)) {
            ++firstSeen;
        } else if (record == AsBytes(c.second)) {
            ++secondSeen;
        } else {
            ADD_FAILURE() << "torn record of " << record.size() << " bytes";
            break;
        }
        // The next start clears whatever the killed save left, and only that.
        const std::vector<std::string> records{"rec.bin", "speed.bin"};
        for (const auto& name : testing::ListNames(folder.Path())) {
            leftoversSeen += std::find(records.begin(), records.end(), name) == records.end();
        }
        std::int16_t best = 0;
        std::uint8_t speed = 0;
        LoadRecords(best, speed, folder.Path());
        ASSERT_EQ(testing::ListNames(folder.Path()), records) << "litter after the next start";
        ASSERT_EQ(ReadBytes(folder / c.fileName), record) << "the next start changed the record";
    }
    ::munmap(shared, sizeof(SaverProgress));

    // Without kills inside a save the loop would prove nothing.
    EXPECT_GT(killedInsideSave, 0);
    RecordProperty("Iterations", iterationsRun);
    RecordProperty("KilledInsideSave", killedInsideSave);
    RecordProperty("FirstSeen", firstSeen);
    RecordProperty("SecondSeen", secondSeen);
    RecordProperty("LeftoversSeen", leftoversSeen);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KilledSave,
    ::testing::Values(
        // Both bytes of Best differ between the values, so a half-written
        // pair would be caught.
        KilledCase{"Best", "rec.bin",
                   [](bool second, const auto& folder) { SaveBest(second ? -2 : 0x0102, folder); },
                   EncodeBest(0x0102), EncodeBest(-2)},
        KilledCase{"Speed", "speed.bin",
                   [](bool second, const auto& folder) { SaveSpeed(second ? 250 : 7, folder); },
                   EncodeSpeed(7), EncodeSpeed(250)}),
    [](const ::testing::TestParamInfo<KilledCase>& info) { return info.param.label; });

}  // namespace
}  // namespace pellamo::records
