// Saves killed with SIGKILL at random moments while they write in place, as
// they do in a folder the player may not add files to. Both records must stay
// exactly 3 bytes with the old or the new value. records/tests/KilledSaveTest
// does the same for saves through a temporary file and a rename; here the
// saving child is refused new files, so every save takes the other way.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <new>
#include <random>

#include "Nobody.h"
#include "RecordBytes.h"
#include "RecordLayout.h"
#include "Records.h"
#include "TestFolder.h"

namespace pellamo::hardening {
namespace {

namespace fs = std::filesystem;
using e2e::becomeUser;
using e2e::giveTo;
using e2e::letThrough;
using e2e::nobodyUser;
using e2e::UserIds;

constexpr int Iterations = 300;
// Forks are slow under the sanitizers and on a busy machine, so the loop also
// stops after a time budget, but never before this many kills.
constexpr int MinIterations = 100;
constexpr auto TimeBudget = std::chrono::seconds(5);
constexpr int MaxDelayMicroseconds = 800;

constexpr std::int16_t BestA = 0x0102, BestB = -2;  // both bytes differ
constexpr std::uint8_t SpeedA = 7, SpeedB = 250;

// Shared with the saving child, so the parent knows where the child was when
// it died without relying on how a save works.
struct SaverProgress {
    std::atomic<int> insideSave;
};

constexpr char Ready = 'r';
constexpr char CanAddFiles = 'w';

bool canAddFileTo(const fs::path& folder) {
    const fs::path probe = folder / "probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

[[noreturn]] void saveForever(const fs::path& folder, const std::optional<UserIds>& user,
                              SaverProgress& progress, int reportFd) {
    if (user && !becomeUser(*user)) ::_exit(3);
    if (canAddFileTo(folder)) {
        [[maybe_unused]] const ssize_t sent = ::write(reportFd, &CanAddFiles, 1);
        ::_exit(4);
    }
    try {
        bool second = true;
        bool announced = false;
        for (;;) {
            progress.insideSave.store(1);
            records::SaveBest(second ? BestB : BestA, folder);
            records::SaveSpeed(second ? SpeedB : SpeedA, folder);
            progress.insideSave.store(0);
            second = !second;
            // The parent starts its clock only once saving really runs.
            if (!announced) announced = ::write(reportFd, &Ready, 1) == 1;
        }
    } catch (...) {
        ::_exit(2);
    }
}

void sleepMicroseconds(int microseconds) {
    timespec pause{0, static_cast<long>(microseconds) * 1000};
    while (::nanosleep(&pause, &pause) != 0) {
    }
}

// The folder is made read-only for the saver; give it back so it can be removed.
struct WritableAgainAtEnd {
    fs::path folder;
    ~WritableAgainAtEnd() {
        std::error_code ignored;
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    }
};

Bytes asBytes(const records::RecordBytes& bytes) { return Bytes(bytes.begin(), bytes.end()); }

bool oneOf(const std::optional<Bytes>& record, const records::RecordBytes& a, const records::RecordBytes& b) {
    return record == asBytes(a) || record == asBytes(b);
}

TEST(KilledInPlaceSave, BothRecordsStayWholeWithTheOldOrTheNewValue) {
    e2e::TestFolder root;
    const fs::path folder = root.work();
    const fs::path recFile = folder / records::BestFileName;
    const fs::path speedFile = folder / records::SpeedFileName;
    writeBytes(recFile, asBytes(records::EncodeBest(BestA)));
    writeBytes(speedFile, asBytes(records::EncodeSpeed(SpeedA)));

    // Root may add files anywhere, so as root the saver becomes nobody, who
    // owns the records but not their folder.
    std::optional<UserIds> saver;
    if (::geteuid() == 0) {
        saver = nobodyUser();
        if (!saver) GTEST_SKIP() << "no user nobody to save as";
        letThrough(root.root());
        giveTo(recFile, *saver);
        giveTo(speedFile, *saver);
    }
    const WritableAgainAtEnd restore{folder};
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

    void* shared = ::mmap(nullptr, sizeof(SaverProgress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* progress = new (shared) SaverProgress{};

    std::mt19937 random(4242);  // fixed, so a failure can be replayed
    std::uniform_int_distribution<int> delay(0, MaxDelayMicroseconds);
    int killedInsideSave = 0;
    int iterationsRun = 0;
    const auto deadline = std::chrono::steady_clock::now() + TimeBudget;
    for (int i = 0; i < Iterations && (i < MinIterations || std::chrono::steady_clock::now() < deadline); ++i) {
        ++iterationsRun;
        SCOPED_TRACE(::testing::Message() << "iteration " << i);
        progress->insideSave.store(0);
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            saveForever(folder, saver, *progress, report[1]);
        }
        ::close(report[1]);
        char word = 0;
        const bool reported = ::read(report[0], &word, 1) == 1;
        ::close(report[0]);
        if (reported && word == CanAddFiles) {
            ::waitpid(child, nullptr, 0);
            ::munmap(shared, sizeof(SaverProgress));
            GTEST_SKIP() << "the saver may add files to the folder, so saves would not write in place";
        }
        if (reported) sleepMicroseconds(delay(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(reported && word == Ready) << "the saving child failed before its first saves, status "
                                               << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        killedInsideSave += progress->insideSave.load();

        const auto rec = e2e::readBytes(recFile);
        const auto speed = e2e::readBytes(speedFile);
        ASSERT_TRUE(oneOf(rec, records::EncodeBest(BestA), records::EncodeBest(BestB)))
            << "rec.bin holds " << describeFile(recFile);
        ASSERT_TRUE(oneOf(speed, records::EncodeSpeed(SpeedA), records::EncodeSpeed(SpeedB)))
            << "speed.bin holds " << describeFile(speedFile);
    }
    ::munmap(shared, sizeof(SaverProgress));

    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"rec.bin", "speed.bin"}));
    // Without kills inside a save the loop would prove nothing.
    EXPECT_GT(killedInsideSave, iterationsRun / 4) << "of " << iterationsRun << " kills";
    RecordProperty("Iterations", iterationsRun);
    RecordProperty("KilledInsideSave", killedInsideSave);
}

}  // namespace
}  // namespace pellamo::hardening
