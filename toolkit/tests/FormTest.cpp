/*
 * Checks a form's window, its ownership of controls and timers, and when it asks to be drawn
 * again, using the form and app that the fixture provides. Drawing is judged by pixels, through a
 * Snapshot taken after Repaint. The table-driven cases start from a drawn form with no repaint
 * pending, so the one change each makes decides the outcome.
 */
#include <functional>
#include <stdexcept>
#include <string>

#include "toolkit/forms/Label.h"
#include "toolkit/forms/Picture.h"
#include "toolkit/tests/TestSupport.h"

namespace pellamo::toolkit::testing {
namespace {

using FormTest = ToolkitTest;

TEST_F(FormTest, WindowHasTheExactFixedClientSizeAndStartsHidden) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(form.Window(), &width, &height);
    EXPECT_EQ(width, 145);
    EXPECT_EQ(height, 145);
    EXPECT_EQ(SDL_GetWindowFlags(form.Window()) & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_FALSE(form.Shown());

    form.Show();
    EXPECT_TRUE(form.Shown());
}

TEST_F(FormTest, EmptyFormIsWhite) {
    form.Repaint();
    const Snapshot shot(form);
    ASSERT_EQ(shot.Width(), 145);
    ASSERT_EQ(shot.Height(), 145);
    // All 21025 pixels must be white, so a single stray one fails the test.
    EXPECT_EQ(shot.Count(White), 145 * 145);
}

// A control or timer belongs to one form; a second form must not take it off
// the first, which would then miss it from its drawing and its loop.
TEST_F(FormTest, ASecondFormCannotTakeAControlOrTimer) {
    // Red stands out from the white of an empty form, so the pixel read at the end shows whether
    // the picture is still drawn.
    const auto red = MakeBmp(4, 4, Rgb{255, 0, 0});
    Picture picture;
    picture.LoadBmp(red.data(), red.size());
    Timer timer;
    form.Add(picture);
    form.Add(timer);
    Form other(app, 145, 145, "other");
    EXPECT_THROW(other.Add(picture), std::logic_error);
    EXPECT_THROW(other.Add(timer), std::logic_error);
    EXPECT_EQ(picture.Owner(), &form);
    // The owner pointer alone would not show that the first form still draws the picture, so it is
    // painted once more after the refused calls.
    form.Repaint();
    EXPECT_EQ(Snapshot(form).At(0, 0), (Rgb{255, 0, 0})) << "the picture left its form";
}

TEST_F(FormTest, CaptionIsTheWindowTitle) {
    EXPECT_EQ(form.Caption(), "Pellamo test");
    EXPECT_STREQ(SDL_GetWindowTitle(form.Window()), "Pellamo test");

    form.SetCaption("スコア 12");
    EXPECT_EQ(form.Caption(), "スコア 12");
    EXPECT_STREQ(SDL_GetWindowTitle(form.Window()), "スコア 12");
}

TEST_F(FormTest, IconAcceptsABmpAndRejectsGarbage) {
    const auto icon = MakeBmp(16, 16, Rgb{0, 128, 0});
    EXPECT_NO_THROW(form.SetIcon(icon.data(), icon.size()));

    // These bytes lack the "BM" signature that a BMP file starts with.
    const unsigned char garbage[] = {'n', 'o', 't', ' ', 'a', ' ', 'b', 'm', 'p'};
    EXPECT_THROW(form.SetIcon(garbage, sizeof garbage), std::runtime_error);
}

// Which changes must make the event loop draw again, and which must not.
struct RepaintCase {
    // Also the test's name in googletest, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::function<void(Form&, Picture&, Label&)> change;
    bool repaints;
};

class RepaintMarking : public ToolkitTest, public ::testing::WithParamInterface<RepaintCase> {};

TEST_P(RepaintMarking, OnlyRealChangesAskForARepaint) {
    Picture picture;
    const auto bmp = MakeBmp(4, 4, Rgb{255, 0, 0});
    picture.LoadBmp(bmp.data(), bmp.size());
    Label label;
    form.Add(picture);
    form.Add(label);
    // The caption is set before the baseline repaint, so that setting "12" again changes nothing
    // while "13" does.
    label.SetCaption("12");
    form.Repaint();
    // A repaint still pending here would let the cases that expect one pass whatever their change
    // did, so the test stops at once.
    ASSERT_FALSE(form.NeedsRepaint());

    GetParam().change(form, picture, label);
    EXPECT_EQ(form.NeedsRepaint(), GetParam().repaints);
}

// The cases that expect no repaint rest on the starting state: a picture visible by default, a
// label reading "12" and the fixture's caption "Pellamo test".
const RepaintCase repaintCases[] = {
    {"HidingAPicture", [](Form&, Picture& p, Label&) { p.SetVisible(false); }, true},
    {"ShowingAVisiblePicture", [](Form&, Picture& p, Label&) { p.SetVisible(true); }, false},
    {"AssigningAPicture", [](Form&, Picture& p, Label&) { p.Assign(Picture{}); }, true},
    {"NewLabelText", [](Form&, Picture&, Label& l) { l.SetCaption("13"); }, true},
    {"SameLabelText", [](Form&, Picture&, Label& l) { l.SetCaption("12"); }, false},
    {"HidingALabel", [](Form&, Picture&, Label& l) { l.SetVisible(false); }, true},
    {"NewFormCaption", [](Form& f, Picture&, Label&) { f.SetCaption("other"); }, true},
    {"SameFormCaption", [](Form& f, Picture&, Label&) { f.SetCaption("Pellamo test"); }, false},
};

INSTANTIATE_TEST_SUITE_P(Changes, RepaintMarking, ::testing::ValuesIn(repaintCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellamo::toolkit::testing
