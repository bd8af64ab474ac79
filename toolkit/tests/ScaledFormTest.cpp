// A form on a desktop that asks for scale 1, 2 or 3 (through GDK_SCALE, the
// one hint SDL's offscreen driver can carry): everything is drawn that many
// times larger, and presses land where things are drawn.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/forms/ErrorBox.h"
#include "toolkit/forms/Label.h"
#include "toolkit/forms/Picture.h"
#include "toolkit/input/Keys.h"
#include "toolkit/tests/TestSupport.h"

namespace pellamo::toolkit::testing {
namespace {

constexpr Rgb Red{255, 0, 0};
constexpr Rgb Blue{0, 0, 255};

// Sets GDK_SCALE for as long as it lives; declared before the application so
// that the application reads it.
class GdkScale {
public:
    explicit GdkScale(const std::string& value) { setenv("GDK_SCALE", value.c_str(), 1); }
    ~GdkScale() { unsetenv("GDK_SCALE"); }
    GdkScale(const GdkScale&) = delete;
    GdkScale& operator=(const GdkScale&) = delete;
};

class ScaledForm : public ::testing::TestWithParam<int> {
protected:
    ScaledForm() { CloseErrorBoxesAtOnce(app); }

    int s = GetParam();
    GdkScale scale{std::to_string(s)};
    Application app;
    Form form{app, 145, 145, "Pellamo test"};
};

int InkHeight(const Snapshot& pixels) {
    const auto ink = pixels.InkBounds();
    return ink ? ink->h : 0;
}

TEST_P(ScaledForm, WindowIsTheDesignSizeTimesTheScale) {
    EXPECT_EQ(form.Scale(), s);
    int width = 0, height = 0;
    SDL_GetWindowSize(form.Window(), &width, &height);
    EXPECT_EQ(width, 145 * s);
    EXPECT_EQ(height, 145 * s);
    form.Repaint();
    const Snapshot pixels(form);
    EXPECT_EQ(pixels.Width(), 145 * s);
    EXPECT_EQ(pixels.Count(White), 145 * s * 145 * s);
}

// Without a window manager to place it, the window must put itself in the
// middle of the usable screen when it first shows, enlarged or not.
TEST_P(ScaledForm, WindowFirstShowsInTheMiddleOfTheUsableScreen) {
    form.Show();
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(form.Window()), &usable), 0) << SDL_GetError();
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(form.Window(), &x, &y);
    SDL_GetWindowSize(form.Window(), &width, &height);
    ASSERT_LT(width, usable.w) << "a window as wide as the screen is centred wherever it is";
    EXPECT_EQ(x, usable.x + (usable.w - width) / 2);
    EXPECT_EQ(y, usable.y + (usable.h - height) / 2);
}

// Each design pixel of a picture becomes an s x s square of the same colour:
// no blending at the edges, nothing lost, nothing moved.
TEST_P(ScaledForm, PicturesAreEnlargedWithSharpEdges) {
    const auto bmp = MakeBmp(6, 4, Red, Blue);
    Picture picture;
    picture.LoadBmp(bmp.data(), bmp.size());
    picture.Left = 10;
    picture.Top = 20;
    form.Add(picture);
    EXPECT_EQ(picture.Width, 6) << "controls keep design units";
    form.Repaint();
    const Snapshot pixels(form);
    EXPECT_EQ(pixels.Count(Red), 3 * 4 * s * s);
    EXPECT_EQ(pixels.Count(Blue), 3 * 4 * s * s);
    EXPECT_EQ(pixels.Count(White), 145 * s * 145 * s - 6 * 4 * s * s) << "no colour in between";
    EXPECT_EQ(pixels.At(10 * s, 20 * s), Red);
    EXPECT_EQ(pixels.At(13 * s - 1, 24 * s - 1), Red);
    EXPECT_EQ(pixels.At(13 * s, 20 * s), Blue);
    EXPECT_EQ(pixels.At(16 * s - 1, 24 * s - 1), Blue);
    EXPECT_EQ(pixels.At(10 * s - 1, 20 * s), White);
    EXPECT_EQ(pixels.At(16 * s, 20 * s), White);
    EXPECT_EQ(pixels.At(10 * s, 24 * s), White);
}

// Text is drawn by the font at 12 x s pixels: about s times as tall as at
// scale 1, inside the label's rectangle, and not an enlarged scale-1 bitmap.
TEST_P(ScaledForm, LabelTextIsDrawnAtTheScaledFontSize) {
    Form plain(app, 145, 145, "Pellamo reference", FormKind::Main, 1);
    Label reference, label;
    reference.SetCaption("LEVEL");
    label.SetCaption("LEVEL");
    plain.Add(reference);
    label.Left = 30;
    label.Top = 40;
    form.Add(label);
    plain.Repaint();
    form.Repaint();
    const Snapshot small(plain), large(form);
    const int smallHeight = InkHeight(small);
    ASSERT_GT(smallHeight, 5);
    EXPECT_NEAR(InkHeight(large), smallHeight * s, s);

    const auto ink = large.InkBounds();
    ASSERT_TRUE(ink);
    const SDL_Rect area = form.ToPixels(label.Left, label.Top, label.Width, label.Height);
    SDL_Rect inside{};
    ASSERT_TRUE(SDL_IntersectRect(&*ink, &area, &inside));
    EXPECT_TRUE(SDL_RectEquals(&inside, &*ink)) << "ink outside the label's rectangle";
    EXPECT_LE(label.Width, reference.Width + 1) << "the design size stays about the same";
    EXPECT_GE(label.Width, reference.Width - 1);
    if (s > 1) {
        // An enlarged bitmap would have every ink run a multiple of s long.
        bool oddRun = false;
        for (int y = ink->y; y < ink->y + ink->h && !oddRun; ++y) {
            int run = 0;
            for (int x = ink->x; x <= ink->x + ink->w; ++x) {
                if (x < ink->x + ink->w && large.At(x, y) != White) {
                    ++run;
                } else {
                    oddRun = oddRun || run % s != 0;
                    run = 0;
                }
            }
        }
        EXPECT_TRUE(oddRun) << "the glyphs look like a scale-1 bitmap blown up";
    }
}

// Presses on the first and last physical pixel of a control reach it, in
// design coordinates (rounded down to the design pixel they fall in); one
// physical pixel beyond either edge misses it.
TEST_P(ScaledForm, PressesLandWhereTheControlIsDrawn) {
    Picture target;
    target.Left = 100;
    target.Top = 100;
    target.Width = 10;
    target.Height = 10;
    std::vector<std::pair<int, int>> presses;
    target.OnMouseDown = [&](int, int x, int y) { presses.emplace_back(x, y); };
    form.Add(target);
    for (const SDL_Point at :
         {SDL_Point{100 * s, 100 * s}, SDL_Point{110 * s - 1, 110 * s - 1}, SDL_Point{100 * s - 1, 105 * s},
          SDL_Point{110 * s, 105 * s}, SDL_Point{105 * s, 100 * s - 1}, SDL_Point{105 * s, 110 * s}}) {
        PushMouse(form, SDL_MOUSEBUTTONDOWN, LeftButton, at.x, at.y);
        PushMouse(form, SDL_MOUSEBUTTONUP, LeftButton, at.x, at.y);
    }
    HandleQueuedEvents(app, form);
    EXPECT_EQ(presses, (std::vector<std::pair<int, int>>{{0, 0}, {9, 9}}));
}

// The error box follows the same scale: its window, its stop sign (enlarged
// pixel for pixel) and its text.
TEST_P(ScaledForm, ErrorBoxIsDrawnAtTheSameScale) {
    struct Seen {
        int width = 0, height = 0, red = 0, inkHeight = 0;
    };
    const auto show = [this](Form* owner) {
        Seen seen;
        app.SetTitle("Pellamo");
        OnEachErrorBox(
            app,
            [&](ErrorBox& box) {
                SDL_GetWindowSize(box.Window(), &seen.width, &seen.height);
                const Snapshot pixels(box);
                for (int y = 0; y < pixels.Height(); ++y) {
                    for (int x = 0; x < pixels.Width(); ++x) {
                        const Rgb c = pixels.At(x, y);
                        seen.red += c.r > 180 && c.g < 80 && c.b < 80 ? 1 : 0;
                    }
                }
                const SDL_Rect text = box.ToPixels(box.Text.Left, box.Text.Top, box.Text.Width, box.Text.Height);
                int top = text.y + text.h, bottom = text.y - 1;
                for (int y = text.y; y < text.y + text.h; ++y) {
                    for (int x = text.x; x < text.x + text.w; ++x) {
                        if (pixels.At(x, y) == Rgb{0, 0, 0}) {
                            top = std::min(top, y);
                            bottom = std::max(bottom, y);
                        }
                    }
                }
                seen.inkHeight = bottom - top + 1;
                PushKey(box, SDL_KEYDOWN, SDLK_ESCAPE);
            },
            "Escape");
        app.ShowError("No room for rec.bin", owner);
        return seen;
    };
    Form plain(app, 145, 145, "Pellamo reference", FormKind::Main, 1);
    plain.Show();
    const Seen one = show(&plain);
    SDL_HideWindow(plain.Window());
    form.Show();
    const Seen scaled = show(&form);
    ASSERT_GT(one.width, 0);
    EXPECT_EQ(scaled.width % s, 0);
    EXPECT_NEAR(scaled.width, one.width * s, 2 * s);
    EXPECT_EQ(scaled.height, one.height * s) << "one line of text beside the icon";
    EXPECT_EQ(scaled.red, one.red * s * s);
    EXPECT_NEAR(scaled.inkHeight, one.inkHeight * s, s);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledForm, ::testing::Values(1, 2, 3), [](const auto& info) {
    // Appended rather than "x" + ..., which GCC 12's optimiser
    // wrongly warns about (-Wrestrict) in a Release build.
    std::string name = "x";
    name += std::to_string(info.param);
    return name;
});

// Whatever the desktop asks for, the window fits the screen.
TEST(ScaledFormFit, AHugeScaleIsBroughtDownToWhatFitsTheScreen) {
    GdkScale huge{"100000"};
    Application app;
    Form form(app, 145, 145, "Pellamo test");
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    int width = 0, height = 0;
    SDL_GetWindowSize(form.Window(), &width, &height);
    EXPECT_LE(width, usable.w);
    EXPECT_LE(height, usable.h);
    EXPECT_EQ(form.Scale(), std::min(usable.w, usable.h) / 145);
    EXPECT_EQ(width, 145 * form.Scale());
}

}  // namespace
}  // namespace pellamo::toolkit::testing
