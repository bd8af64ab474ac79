// The game on a desktop that draws everything 1, 2 or 3 times larger: Xft.dpi
// set with xrdb, as a desktop's settings daemon does, or GDK_SCALE in the
// game's environment. The window, its pictures, its text and its presses all
// follow the desktop's whole-number scale.
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <SDL_ttf.h>

#include "records/Records.h"
#include "tests/e2e/GameFixture.h"
#include "toolkit/text/LabelFont.h"

namespace pellamo::e2e {

using namespace testsupport;
namespace {

// Room for the window at scale 3 (435 x 435), not at 4.
constexpr int ScreenWidth = 640, ScreenHeight = 480;
using art::tools::FramePurple;
// The labels' ink, as the game hands it to the toolkit (window/GameLook.h).
constexpr SDL_Color LabelInk{art::tools::LabelPurple.r, art::tools::LabelPurple.g, art::tools::LabelPurple.b, 255};
constexpr Rect SlowerLabel = {SlowerButton.x, SlowerButton.y, 0, 0};  // "△", Label6
constexpr Rect FasterLabel = {FasterButton.x, FasterButton.y, 0, 0};  // "▽", Label7
constexpr Rect BestLabelArea = BestWordLabel;                         // "Best:", Label4, with room around its text

struct DesktopCase {
    const char* name;
    std::string xftDpi;    // empty: no X resource at all
    std::string gdkScale;  // empty: unset
    int scale;
};

void PrintTo(const DesktopCase& desktop, std::ostream* out) { *out << desktop.name; }

// The bounds of the ink (anything not white) in an area.
std::optional<Rect> InkBounds(const Screenshot& shot, const Rect& area) {
    int left = area.x + area.width, top = area.y + area.height, right = -1, bottom = -1;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            if (shot.At(x, y) != Rgb{255, 255, 255}) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return std::nullopt;
    return Rect{left, top, right - left + 1, bottom - top + 1};
}

// The labels' text as the game draws it at this scale: the labels' font at
// 12 x scale pixels, bold, without smoothing. Its ink relative to the label's corner.
struct DrawnText {
    int width = 0, height = 0;  // the text's surface, as the label is sized
    Rect ink;
};
DrawnText DrawnLabelText(const std::string& text, int scale) {
    const toolkit::LabelFont font(toolkit::LabelFontRequest(), TTF_STYLE_BOLD, toolkit::LabelFontPixels * scale);
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        TTF_RenderUTF8_Solid(font.Get(), text.c_str(), LabelInk), SDL_FreeSurface);
    DrawnText drawn;
    if (!surface) return drawn;
    drawn.width = surface->w;
    drawn.height = surface->h;
    int left = surface->w, top = surface->h, right = -1, bottom = -1;
    SDL_LockSurface(surface.get());
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            if (static_cast<const std::uint8_t*>(surface->pixels)[y * surface->pitch + x] != 0) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    SDL_UnlockSurface(surface.get());
    drawn.ink = {left, top, right - left + 1, bottom - top + 1};
    return drawn;
}

class HiDpiTest : public GameTest {
protected:
    void SetUp() override {
        xvfb_ = std::make_unique<XvfbSession>(ScreenWidth, ScreenHeight);
        x_ = std::make_unique<XDriver>(xvfb_->DisplayName());
    }

    void TearDown() override {
        if (HasFailure() && window_ != 0) X().Capture(window_).WritePpm(folder_.File("failure-scaled.ppm"));
        watcher_.reset();
        player_.reset();
        GameTest::TearDown();
    }

    // What the desktop's settings daemon does: merge Xft.dpi into the X resources.
    void SetXftDpi(const std::string& dpi) {
        const std::string command = "DISPLAY=" + xvfb_->DisplayName() + " xrdb -nocpp -merge";
        FILE* xrdb = ::popen(command.c_str(), "w");
        ASSERT_NE(xrdb, nullptr) << "could not run xrdb (package x11-xserver-utils)";
        std::fprintf(xrdb, "Xft.dpi:\t%s\n", dpi.c_str());
        ASSERT_EQ(::pclose(xrdb), 0) << "xrdb failed";
    }

    // The fastest tempo, so that rounds play back quickly.
    void StartFast() { std::ofstream(folder_.Work() / records::SpeedFileName, std::ios::binary).write("\0\0\0", 3); }

    // Starts the game on this desktop and waits for its window, painted, at
    // 145 x scale; false (and a failure) when it does not come.
    bool StartScaled(const DesktopCase& desktop) {
        scale_ = desktop.scale;
        if (!desktop.xftDpi.empty()) SetXftDpi(desktop.xftDpi);
        std::map<std::string, std::string> environment;
        if (!desktop.gdkScale.empty()) environment["GDK_SCALE"] = desktop.gdkScale;
        StartGame(environment);
        const auto found = X().WaitForWindow(GameTitle, LongWait);
        if (!found) {
            ADD_FAILURE() << "no window titled " << GameTitle;
            return false;
        }
        window_ = *found;
        const int side = WindowSize * scale_;
        const bool sized = PollUntil(
            [&] {
                const Rect size = X().Geometry(window_);
                return size.width == side && size.height == side;
            },
            ShortWait);
        const Rect size = X().Geometry(window_);
        EXPECT_TRUE(sized) << "window " << size.width << "x" << size.height << ", wanted " << side;
        if (!sized) return false;
        watcher_ = std::make_unique<PadWatcher>(X(), window_, scale_);
        player_ = std::make_unique<Player>(X(), window_, *watcher_);
        const bool painted = PollUntil([&] { return watcher_->Sample().AllResting(); }, LongWait);
        EXPECT_TRUE(painted) << "the four resting pads never showed";
        X().Focus(window_, 2, 2);
        return painted;
    }

    Rect Scaled(const Rect& design) const {
        return {design.x * scale_, design.y * scale_, design.width * scale_, design.height * scale_};
    }

    // Presses until the round is in the player's turn (a wrong answer ends it).
    bool InPlayersTurn() {
        if (watcher_->Sample().status == StatusText::Play) return true;
        watcher_->WaitUntil([](const PadFrame& frame) { return frame.status == StatusText::Blank; }, LongWait);
        X().PressKey(XK_Return);
        return watcher_->ReadPlayback(LongWait).finished;
    }

    int scale_ = 1;
    Window window_ = 0;
    std::unique_ptr<PadWatcher> watcher_;
    std::unique_ptr<Player> player_;
};

// ---- The scale the desktop asks for, and what the window makes of strange values.

class DesktopScale : public HiDpiTest, public ::testing::WithParamInterface<DesktopCase> {};

TEST_P(DesktopScale, SizesTheWindowAndItsIcon) {
    ASSERT_TRUE(StartScaled(GetParam()));
    const std::vector<long> icon = X().Longs(window_, "_NET_WM_ICON");
    ASSERT_GE(icon.size(), 2u);
    EXPECT_EQ(icon[0], 32 * scale_);
    EXPECT_EQ(icon[1], 32 * scale_);
    const Rect place = X().OnScreen(window_);
    EXPECT_GE(place.x, 0);
    EXPECT_GE(place.y, 0);
    EXPECT_LE(place.x + place.width, ScreenWidth);
    EXPECT_LE(place.y + place.height, ScreenHeight);
}

const DesktopCase desktops[] = {
    {"NoSetting", "", "", 1},
    {"Dpi96", "96", "", 1},
    {"Dpi144", "144", "", 1},
    {"Dpi192", "192", "", 2},
    {"Dpi288", "288", "", 3},
    {"GdkScaleOverridesDpi", "96", "2", 2},
    {"GdkScaleOneOverridesDpi", "288", "1", 1},
    {"HugeGdkScaleFitsTheScreen", "", "100000", 3},
    {"HugeDpiFitsTheScreen", "1000000000", "", 3},
    {"GarbageDpi", "lots", "", 1},
    {"ExponentDpi", "1e9", "", 1},
    {"NegativeDpi", "-192", "", 1},
    {"ZeroGdkScaleLeavesDpi", "192", "0", 2},
    {"GarbageGdkScaleLeavesDpi", "288", "x", 3},
};
INSTANTIATE_TEST_SUITE_P(Desktops, DesktopScale, ::testing::ValuesIn(desktops),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Drawing and input at 1x, 2x and 3x (Xft.dpi 96, 192, 288).

class ScaledGame : public HiDpiTest, public ::testing::WithParamInterface<int> {
protected:
    DesktopCase Desktop() const {
        const int s = GetParam();
        return {"", std::to_string(96 * s), "", s};
    }
};

TEST_P(ScaledGame, PicturesAndTextAreDrawnSharpAtTheScale) {
    ASSERT_TRUE(StartScaled(Desktop()));
    const int s = scale_;
    const Screenshot shot = X().Capture(window_);
    for (Direction direction : AllDirections) {
        SCOPED_TRACE(Name(direction));
        const Rect area = Scaled(Pad(direction).area);
        // The frame is 2 design pixels wide: 2 x s physical ones, then the ground.
        const int row = area.y + area.height / 2;
        for (int x = area.x; x < area.x + 2 * s; ++x) EXPECT_EQ(shot.At(x, row), FramePurple) << "x " << x;
        EXPECT_NE(shot.At(area.x + 2 * s, row), FramePurple);
        EXPECT_NE(shot.At(area.x - 1, row), FramePurple);
    }
    // Nearest neighbour: every s x s square of a picture is one colour.
    int mixedSquares = 0;
    for (const Rect& design : {Pad(Direction::Up).area, Pad(Direction::Left).area, StartPicture}) {
        const Rect area = Scaled(design);
        for (int y = area.y; y < area.y + area.height; y += s)
            for (int x = area.x; x < area.x + area.width; x += s)
                mixedSquares += shot.DistinctColours({x, y, s, s}) == 1 ? 0 : 1;
    }
    EXPECT_EQ(mixedSquares, 0) << "blurred or shifted pixels";

    // "Best:" is drawn by the font at 12 x s pixels, where its label sits.
    const DrawnText best = DrawnLabelText("Best:", s);
    ASSERT_GT(best.ink.height, 0);
    const auto ink = InkBounds(shot, Scaled(BestLabelArea));
    ASSERT_TRUE(ink);
    EXPECT_EQ(ink->height, best.ink.height);
    EXPECT_EQ(ink->width, best.ink.width);
    EXPECT_EQ(ink->x, BestLabelArea.x * s + best.ink.x);
    EXPECT_EQ(ink->y, BestLabelArea.y * s + best.ink.y);
}

TEST_P(ScaledGame, ALitPadShowsItsLavenderGroundScaled) {
    StartFast();
    ASSERT_TRUE(StartScaled(Desktop()));
    const int s = scale_;
    X().PressKey(XK_Return);
    const auto isLavender = [](Rgb c) { return c == LitGround; };
    // Read one pad while it is lit during the playback.
    std::optional<Screenshot> lit;
    Rect litArea;
    PollUntil(
        [&] {
            for (Direction direction : AllDirections) {
                const Rect area = Scaled(Pad(direction).area);
                Screenshot shot = X().Capture(window_, area);
                if (shot.Count(area, isLavender) > 0) {
                    lit = std::move(shot);
                    litArea = area;
                    return true;
                }
            }
            return false;
        },
        LongWait, std::chrono::milliseconds(1));
    ASSERT_TRUE(lit) << "no pad lit during the playback";
    const int lavender = lit->Count(litArea, isLavender);
    // Per design pixel: the top-left pixel of each square.
    int designLavender = 0;
    for (int y = litArea.y; y < litArea.y + litArea.height; y += s)
        for (int x = litArea.x; x < litArea.x + litArea.width; x += s) designLavender += isLavender(lit->At(x, y));
    EXPECT_GT(designLavender, Pads[0].area.width * Pads[0].area.height / 4) << "the ground of a lit pad";
    EXPECT_EQ(lavender, designLavender * s * s);
    // Inside the 2-pixel frame, the ground starts at once.
    EXPECT_TRUE(isLavender(lit->At(litArea.x + 2 * s, litArea.y + 2 * s)));
}

// The first and the last physical pixel of each pad take its press; so do the
// first and last pixel of the speed arrows' text, and one pixel beside an
// arrow is nothing.
TEST_P(ScaledGame, PressesLandRightAtTheEdgesOfWhatIsDrawn) {
    StartFast();
    ASSERT_TRUE(StartScaled(Desktop()));
    const int s = scale_;
    const auto speedFile = folder_.Work() / records::SpeedFileName;
    const auto speedIs = [&](int speed) {
        const std::vector<std::uint8_t> wanted = {static_cast<std::uint8_t>(speed), 0, 0};
        return PollUntil([&] { return ReadBytes(speedFile) == wanted; }, ShortWait);
    };
    const DrawnText up = DrawnLabelText("△", s), down = DrawnLabelText("▽", s);
    const Rect slower = Scaled(SlowerLabel), faster = Scaled(FasterLabel);

    X().Click(window_, slower.x - 1, slower.y + up.ink.y + up.ink.height / 2, Button1);
    X().Click(window_, slower.x, slower.y, Button1);
    EXPECT_TRUE(speedIs(1)) << "top-left pixel of the slower arrow (the press beside it did nothing)";
    X().Click(window_, slower.x + up.width - 1, slower.y + up.height - 1, Button1);
    EXPECT_TRUE(speedIs(2)) << "bottom-right pixel of the slower arrow";
    X().Click(window_, faster.x + down.width - 1, faster.y + down.height - 1, Button1);
    EXPECT_TRUE(speedIs(1)) << "bottom-right pixel of the faster arrow";
    X().Click(window_, faster.x, faster.y, Button1);
    EXPECT_TRUE(speedIs(0)) << "top-left pixel of the faster arrow";

    for (Direction direction : AllDirections) {
        const Rect area = Scaled(Pad(direction).area);
        for (const auto& [px, py, corner] :
             {std::tuple{area.x, area.y, "top-left"},
              std::tuple{area.x + area.width - 1, area.y + area.height - 1, "bottom-right"}}) {
            SCOPED_TRACE(std::string(Name(direction)) + " " + corner);
            ASSERT_TRUE(InPlayersTurn()) << "no round reached the player's turn";
            watcher_->TakeNotes();
            X().Click(window_, px, py, Button1);
            EXPECT_TRUE(watcher_->WaitUntil([&](const PadFrame& frame) { return frame.Lit(direction); }, ShortWait))
                << "the pad did not take the press";
            watcher_->WaitUntil([](const PadFrame& frame) { return frame.AllResting(); }, ShortWait);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledGame, ::testing::Values(1, 2, 3), [](const auto& info) {
    // Appended rather than "x" + ..., which GCC 12 wrongly flags
    // with -Wrestrict in an optimised build.
    std::string name = "x";
    name += std::to_string(info.param);
    return name;
});

// At 192 dpi a whole round is won with the mouse, and the next with the keys.
TEST_F(HiDpiTest, AtTwiceTheDensityRoundsAreWonByMouseAndByKeys) {
    StartFast();
    ASSERT_TRUE(StartScaled({"", "192", "", 2}));
    const auto clicked = player_->WinRound(Hand::Clicks);
    EXPECT_FALSE(clicked.empty()) << "round by mouse";
    EXPECT_TRUE(X().WaitForTitle(window_, "Lv.0 成功", LongWait)) << X().Title(window_);
    const auto keyed = player_->WinRound(Hand::Keys);
    EXPECT_EQ(keyed.size(), 3u) << "round by keys: " << Describe(keyed);
    EXPECT_TRUE(X().WaitForTitle(window_, "Lv.1 成功", LongWait)) << X().Title(window_);
}

}  // namespace
}  // namespace pellamo::e2e
