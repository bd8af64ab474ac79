// The label font opened from fontconfig's kept answer, and every way a kept
// answer can be wrong, gone or hostile sending the lookup back to fontconfig.
// These need fonts-ipafont-gothic, which the game itself requires.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include "toolkit/tests/FontconfigCalls.h"
#include "toolkit/text/CacheFile.h"
#include "toolkit/text/FontAnswerCheck.h"
#include "toolkit/text/KeptFontAnswer.h"
#include "toolkit/text/LabelFont.h"

namespace pellamo::toolkit::testing {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The labels' words as the font draws them, pixel for pixel.
std::vector<std::uint8_t> Drawn(TTF_Font* font) {
    SDL_Surface* surface = TTF_RenderUTF8_Solid(font, "成功 失敗 START", SDL_Color{0, 0, 0, 255});
    if (surface == nullptr) {
        return {};
    }
    std::vector<std::uint8_t> pixels{static_cast<std::uint8_t>(surface->w), static_cast<std::uint8_t>(surface->h)};
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        pixels.insert(pixels.end(), row, row + surface->w);
    }
    SDL_FreeSurface(surface);
    return pixels;
}

class KeptFontTest : public ::testing::Test {
public:
    KeptFontTest() {
        if (!found) {
            throw std::runtime_error("fontconfig finds no label font; install fonts-ipafont-gothic");
        }
        fs::copy_file(found->path, copy);
    }

    // A kept answer that holds in every respect, for `font`.
    FontCacheEntry EntryFor(const fs::path& font, const FontRequest& request = LabelFontRequest()) const {
        return FontCacheEntry{RequestKey(request), FontFile{font.string(), found->index}, StampOf(font.string()),
                              FontconfigEnvironment(), StampsNow(FontconfigWatchedPaths())};
    }
    void Keep(const FontCacheEntry& entry) const {
        ASSERT_TRUE(WriteCacheFile(cache, KeptFontFileName, FormatFontCacheEntry(entry)));
    }
    fs::path KeptFile() const { return cache / KeptFontFileName; }
    std::optional<FontCacheEntry> Kept() const {
        const auto bytes = ReadCacheFile(KeptFile());
        return bytes ? ParseFontCacheEntry(*bytes) : std::nullopt;
    }
    std::unique_ptr<LabelFont> Open(const fs::path& folder) const {
        return std::make_unique<LabelFont>(LabelFontRequest(), TTF_STYLE_BOLD, 12, folder);
    }

    const std::optional<FontFile> found = FindFont(LabelFontRequest());  // fontconfig's answer
    testsupport::TempFolder temp{"pellamo-font-cache"};
    const fs::path cache = temp / "cache";
    // Fontconfig never answers with this, so a font opened from it came from the kept answer.
    const fs::path copy = temp / "copy.ttf";
};

// The watched paths whose stamps differ from the entry's, for a failure message.
std::string ChangedSince(const FontCacheEntry& entry) {
    std::vector<std::string> paths;
    for (const WatchedPath& watched : entry.watched) paths.push_back(watched.path);
    const std::vector<WatchedPath> now = StampsNow(paths);
    std::string changed;
    for (std::size_t i = 0; i < now.size() && i < entry.watched.size(); ++i) {
        if (!(now[i] == entry.watched[i])) changed += now[i].path + " ";
    }
    return changed.empty() ? "nothing watched" : changed;
}

// Other processes of the machine may change a folder an answer hangs on
// (fontconfig's cache folders, say) while the suite runs; each such change
// costs one start that asks fontconfig again, so a start that must not ask
// is tried up to this many times, and a failure names what changed.
constexpr int StartsTried = 3;

TEST_F(KeptFontTest, KeptAnswerIsOpenedWithoutFontconfig) {
    std::string changes;
    for (int start = 1; start <= StartsTried; ++start) {
        const FontCacheEntry entry = EntryFor(copy);
        Keep(entry);
        const std::string keptBytes = Read(KeptFile());
        const int callsBefore = FontconfigCalls();

        const auto font = Open(cache);

        if (FontconfigCalls() != callsBefore && start < StartsTried) {
            changes += ChangedSince(entry) + "; ";
            continue;
        }
        EXPECT_EQ(font->Path(), copy.string());
        EXPECT_EQ(FontconfigCalls(), callsBefore)
            << "fontconfig was asked although the kept answer holds; changed meanwhile: " << changes
            << ChangedSince(entry);
        EXPECT_TRUE(ProvidesGlyphs(font->Get(), U"成失"));
        EXPECT_EQ(Read(KeptFile()), keptBytes) << "an answer that held was written again";
        break;
    }
}

TEST_F(KeptFontTest, FirstStartAsksFontconfigAndKeepsItsAnswer) {
    EXPECT_EQ(Open(cache)->Path(), found->path);
    const auto kept = Kept();
    ASSERT_TRUE(kept.has_value()) << "nothing kept in " << cache;
    EXPECT_EQ(kept->font.path, found->path);
    EXPECT_EQ(fs::status(cache).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(KeptFile()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    std::string changes;
    bool askedAgain = true;
    for (int start = 1; start <= StartsTried && askedAgain; ++start) {
        if (const auto before = Kept()) changes += ChangedSince(*before) + "; ";
        const int callsBefore = FontconfigCalls();
        EXPECT_EQ(Open(cache)->Path(), found->path);
        askedAgain = FontconfigCalls() != callsBefore;
    }
    EXPECT_FALSE(askedAgain) << "every later start asked fontconfig again; changed before each: " << changes;
}

// A request with no font: the kept answer to another request must not hide that.
TEST_F(KeptFontTest, MissingFontIsReportedAsWithoutCache) {
    Keep(EntryFor(copy));
    const FontRequest impossible{{"Pellamo No Such Family"}, "", {}, {}};
    try {
        LabelFont font(impossible, TTF_STYLE_BOLD, 12, cache);
        FAIL() << "opened " << font.Path();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), MissingLabelFontMessage);
    }
}

// A kept font that no longer draws the labels' kanji (the file a kept path
// names replaced by a font without them, stamp and all) is not used.
TEST_F(KeptFontTest, KeptFontWithoutTheGlyphsIsNotUsed) {
    const auto latin = FindFont({{"DejaVu Sans", "Liberation Sans", "Nimbus Sans", "FreeSans"}, "", {}, {}});
    if (!latin) {
        GTEST_SKIP() << "no font without Japanese is installed to try";
    }
    FontCacheEntry entry = EntryFor(latin->path);
    entry.font.index = latin->index;
    Keep(entry);

    const auto font = Open(cache);
    EXPECT_EQ(font->Path(), found->path);
    EXPECT_TRUE(ProvidesGlyphs(font->Get(), U"成失"));
    ASSERT_TRUE(Kept().has_value());
    EXPECT_EQ(Kept()->font.path, found->path);
}

class KeptFontFallback;

struct Spoiling {
    const char* name;
    // Done to a kept answer for the copy that held until then.
    void (*spoil)(KeptFontFallback& test);
    bool rewritten = true;  // false where something of the player's stands in the way
};

void PrintTo(const Spoiling& spoiling, std::ostream* out) { *out << spoiling.name; }

class KeptFontFallback : public KeptFontTest, public ::testing::WithParamInterface<Spoiling> {};

// Whatever is wrong, the font is fontconfig's, draws as fontconfig's does,
// and its answer is what is kept afterwards.
TEST_P(KeptFontFallback, FontIsFontconfigsAndItsAnswerIsKept) {
    Keep(EntryFor(copy));
    GetParam().spoil(*this);

    // A FIFO must not hold the start up; should it, a watchdog opens it at
    // both ends, which lets a blocked reader or writer go on, so the test
    // fails rather than hangs. The lookup itself runs on this thread, as in
    // the game (SDL keeps a thread's error text until SDL_Quit).
    std::promise<void> lookedUp;
    std::future<void> done = lookedUp.get_future();
    std::atomic<bool> waitedOnFifo{false};
    std::thread watchdog([&] {
        if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return;
        waitedOnFifo = true;
        // Held open until the lookup is done, so that its writes find a reader.
        const int kept = ::open(KeptFile().c_str(), O_RDWR | O_NONBLOCK);
        const int font = ::open(copy.c_str(), O_RDWR | O_NONBLOCK);
        done.wait();
        ::close(kept);
        ::close(font);
    });
    const auto font = Open(cache);
    lookedUp.set_value();
    watchdog.join();
    ASSERT_FALSE(waitedOnFifo) << "the lookup waited on a FIFO";
    const LabelFont reference(LabelFontRequest(), TTF_STYLE_BOLD, 12);

    EXPECT_EQ(font->Path(), found->path);
    EXPECT_TRUE(ProvidesGlyphs(font->Get(), U"成失"));
    EXPECT_EQ(Drawn(font->Get()), Drawn(reference.Get())) << "the labels would look different";
    if (GetParam().rewritten) {
        auto kept = Kept();
        ASSERT_TRUE(kept.has_value()) << "no answer kept afterwards";
        EXPECT_EQ(kept->font.path, found->path);
        if (!StillCurrent(*kept)) {
            // The kept answer hangs on folders the whole machine shares
            // (fontconfig's system cache, which any process running as root
            // may update as the suite runs). One change there makes the next
            // start ask again, and that start must then keep a current answer.
            const std::string changed = ChangedSince(*kept);
            ASSERT_NE(Open(cache), nullptr);
            kept = Kept();
            ASSERT_TRUE(kept.has_value()) << "no answer kept after asking again";
            EXPECT_TRUE(StillCurrent(*kept)) << "not current after asking twice; changed the first time: " << changed
                                             << "; now: " << ChangedSince(*kept);
        }
    }
}

void Append(const fs::path& file) { std::ofstream(file, std::ios::binary | std::ios::app) << "more"; }

void Retouch(const fs::path& file) {
    const timespec times[2] = {{0, UTIME_OMIT}, {1'700'000'000, 123}};
    ::utimensat(AT_FDCWD, file.c_str(), times, 0);
}

void ReplaceByFifo(const fs::path& file) {
    fs::remove(file);
    ::mkfifo(file.c_str(), 0600);
}

void ReplaceByFolder(const fs::path& file) {
    fs::remove(file);
    fs::create_directory(file);
}

void RandomBytes(const fs::path& file) {
    std::mt19937 random(7);
    std::string bytes(4096, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    Write(file, bytes);
}

const Spoiling spoilings[] = {
    {"FontGrew", [](KeptFontFallback& t) { Append(t.copy); }},
    {"FontRetouched", [](KeptFontFallback& t) { Retouch(t.copy); }},
    {"FontGone", [](KeptFontFallback& t) { fs::remove(t.copy); }},
    {"FolderInFontsPlace", [](KeptFontFallback& t) { ReplaceByFolder(t.copy); }},
    {"FifoInFontsPlace", [](KeptFontFallback& t) { ReplaceByFifo(t.copy); }},
    // The stamp matches, but the file is no font.
    {"KeptFileIsNoFont",
     [](KeptFontFallback& t) {
         Write(t.copy, "not a font\n");
         t.Keep(t.EntryFor(t.copy));
     }},
    {"CacheTorn",
     [](KeptFontFallback& t) {
         const std::string bytes = Read(t.KeptFile());
         Write(t.KeptFile(), bytes.substr(0, bytes.size() / 2));
     }},
    {"CacheDamaged",
     [](KeptFontFallback& t) {
         std::string bytes = Read(t.KeptFile());
         bytes[bytes.size() / 2] ^= 0x01;
         Write(t.KeptFile(), bytes);
     }},
    {"CacheRandomBytes", [](KeptFontFallback& t) { RandomBytes(t.KeptFile()); }},
    {"CacheHuge", [](KeptFontFallback& t) { fs::resize_file(t.KeptFile(), 100 * 1024 * 1024); }},
    {"CacheIsFifo", [](KeptFontFallback& t) { ReplaceByFifo(t.KeptFile()); }},
    // The player's folder is left alone, so nothing can be kept there.
    {"CacheIsFolder", [](KeptFontFallback& t) { ReplaceByFolder(t.KeptFile()); }, false},
    {"CacheForAnotherRequest",
     [](KeptFontFallback& t) {
         FontRequest other = LabelFontRequest();
         other.families.insert(other.families.begin(), "Some Other Family");
         t.Keep(t.EntryFor(t.copy, other));
     }},
    {"CacheUnderAnotherFontconfigFile",
     [](KeptFontFallback& t) {
         FontCacheEntry entry = t.EntryFor(t.copy);
         for (auto& [name, value] : entry.environment) {
             if (name == "FONTCONFIG_FILE") value = value ? *value + "x" : "/elsewhere/fonts.conf";
         }
         t.Keep(entry);
     }},
    // What fc-cache does when a font is installed: a watched folder changes.
    {"WatchedFolderChanged",
     [](KeptFontFallback& t) {
         const fs::path fonts = t.temp / "fonts";
         fs::create_directory(fonts);
         FontCacheEntry entry = t.EntryFor(t.copy);
         entry.watched.push_back({fonts.string(), StampOf(fonts.string())});
         t.Keep(entry);
         Write(fonts / "new-font.ttf", "x");
     }},
};

INSTANTIATE_TEST_SUITE_P(Spoilings, KeptFontFallback, ::testing::ValuesIn(spoilings),
                         [](const auto& info) { return std::string(info.param.name); });

// Everything in the folder, as relative paths, with each file's bytes.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        contents[name] = entry.is_symlink()        ? "link to " + fs::read_symlink(entry.path()).string()
                         : entry.is_regular_file() ? Read(entry.path())
                                                   : "not a file";
    }
    return contents;
}

struct Obstacle {
    const char* name;
    // Sets up the temporary folder; answers the cache folder to hand in.
    fs::path (*arrange)(const fs::path& temp);
};

void PrintTo(const Obstacle& obstacle, std::ostream* out) { *out << obstacle.name; }

class UnwritableCache : public KeptFontTest, public ::testing::WithParamInterface<Obstacle> {};

// The start goes on with fontconfig's font, and nothing appears or changes
// anywhere but where a cache may be written.
TEST_P(UnwritableCache, StartWorksAndLeavesNoLitter) {
    fs::remove(copy);
    const fs::path folder = GetParam().arrange(temp.Path());
    const auto before = Contents(temp.Path());

    EXPECT_EQ(Open(folder)->Path(), found->path);
    EXPECT_EQ(Contents(temp.Path()), before);
}

// A write that fails half-way, as on a full disk: root is not stopped by
// permissions, but a file size limit stops everyone.
TEST_F(KeptFontTest, WriteFailingHalfWayLeavesNoLitter) {
    fs::remove(copy);
    fs::create_directory(cache);
    Write(cache / ".label-font.1234.tmp", "left by a start that was killed");
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    ::getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    small.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const auto font = Open(cache);
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(font->Path(), found->path);
    EXPECT_EQ(Contents(cache), (std::map<std::string, std::string>{}));
}

const Obstacle obstacles[] = {
    {"ParentIsAFile",
     [](const fs::path& temp) {
         Write(temp / "home", "a file, not a folder");
         return temp / "home" / "cache";
     }},
    // A link planted in the cache folder's place must not carry the file elsewhere.
    {"FolderIsALink",
     [](const fs::path& temp) {
         fs::create_directory(temp / "elsewhere");
         fs::create_directory_symlink(temp / "elsewhere", temp / "cache");
         return temp / "cache";
     }},
    {"ParentIsAFifo",
     [](const fs::path& temp) {
         ::mkfifo((temp / "home").c_str(), 0600);
         return temp / "home" / "cache";
     }},
};

INSTANTIATE_TEST_SUITE_P(Obstacles, UnwritableCache, ::testing::ValuesIn(obstacles),
                         [](const auto& info) { return std::string(info.param.name); });

// The kept file's name taken by a link: the link is replaced, its target untouched.
TEST_F(KeptFontTest, LinkAtTheKeptFileLeavesItsTargetAlone) {
    fs::create_directory(cache);
    Write(temp / "victim", "the player's own file");
    fs::create_symlink(temp / "victim", KeptFile());

    EXPECT_EQ(Open(cache)->Path(), found->path);
    EXPECT_EQ(Read(temp / "victim"), "the player's own file");
    EXPECT_FALSE(fs::is_symlink(KeptFile()));
    ASSERT_TRUE(Kept().has_value());
    EXPECT_EQ(Kept()->font.path, found->path);
}

}  // namespace
}  // namespace pellamo::toolkit::testing
