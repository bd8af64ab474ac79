/*
 * Checks what a Picture shows on a form after loading, assigning, overlapping and hiding. Small
 * bitmaps in plain colours are built in memory, the form is repainted, and single pixels are
 * compared, chosen at edges and colour borders where an error of one pixel shows. Where nothing
 * may appear, the white pixels of the whole form are counted instead.
 */
#include <stdexcept>

#include "toolkit/forms/Picture.h"
#include "toolkit/tests/TestSupport.h"

namespace pellamo::toolkit::testing {
namespace {

constexpr Rgb Red{255, 0, 0};
constexpr Rgb Blue{0, 0, 255};
constexpr Rgb Green{0, 160, 0};

struct Probe {
    int x, y;
    Rgb expected;
};

// Reads the pixels as they are, so the form has to be repainted before the call. One snapshot
// serves the whole list, and a wrong pixel does not stop the remaining probes.
void ExpectPixels(const Form& form, std::initializer_list<Probe> probes) {
    const Snapshot shot(form);
    for (const Probe& probe : probes) {
        EXPECT_EQ(shot.At(probe.x, probe.y), probe.expected) << "at (" << probe.x << "," << probe.y << ")";
    }
}

class PictureTest : public ToolkitTest {
protected:
    // 10 x 8: red left half, blue right half.
    const std::vector<unsigned char> redBlue = MakeBmp(10, 8, Red, Blue);
    // Smaller than redBlue in both directions, so that parts of a picture beneath or before it
    // would stay visible.
    const std::vector<unsigned char> green = MakeBmp(6, 6, Green);
};

TEST_F(PictureTest, DrawnAtItsPlaceAndSizedToItsBitmap) {
    Picture picture;
    picture.Left = 20;
    picture.Top = 30;
    picture.LoadBmp(redBlue.data(), redBlue.size());
    // The size comes from loading alone; the picture is not on a form yet.
    EXPECT_EQ(picture.Width, 10);
    EXPECT_EQ(picture.Height, 8);

    form.Add(picture);
    form.Repaint();
    // The picture covers columns 20 to 29 and rows 30 to 37, with red ending at 24. The four white
    // probes lie one pixel beyond its left, right, top and bottom edges.
    ExpectPixels(form, {{20, 30, Red},
                        {24, 37, Red},
                        {25, 30, Blue},
                        {29, 37, Blue},
                        {19, 30, White},
                        {30, 30, White},
                        {20, 29, White},
                        {20, 38, White}});
}

TEST_F(PictureTest, LaterControlsLieOnTop) {
    Picture below;
    Picture above;
    below.LoadBmp(redBlue.data(), redBlue.size());
    above.LoadBmp(green.data(), green.size());
    above.Left = 5;
    above.Top = 4;
    form.Add(below);
    form.Add(above);
    form.Repaint();
    // The green square starts at 5,4 and hides part of the blue half; 9,3 is one row above it and
    // stays blue.
    ExpectPixels(form, {{0, 0, Red}, {5, 4, Green}, {9, 7, Green}, {9, 3, Blue}});
}

TEST_F(PictureTest, AssignShowsTheSourcesPixelsAtTheTargetsPlace) {
    Picture source;  // like a hidden store of lit pads: never on the form itself
    source.LoadBmp(redBlue.data(), redBlue.size());
    Picture target;
    target.Left = 60;
    target.Top = 70;
    form.Add(target);
    form.Repaint();
    EXPECT_EQ(Snapshot(form).Count(White), 145 * 145) << "an empty picture draws nothing";

    // Takes over pixels and size but not the position: the source's first blue column, 5, appears
    // at 60 + 5 = 65.
    target.Assign(source);
    EXPECT_EQ(target.Width, 10);
    EXPECT_EQ(target.Height, 8);
    form.Repaint();
    ExpectPixels(form, {{60, 70, Red}, {64, 77, Red}, {65, 70, Blue}, {69, 77, Blue}, {70, 70, White}});
}

TEST_F(PictureTest, AssignReplacesAnEarlierPicture) {
    Picture lit;
    lit.LoadBmp(green.data(), green.size());
    Picture pad;
    pad.LoadBmp(redBlue.data(), redBlue.size());
    form.Add(pad);

    pad.Assign(lit);
    form.Repaint();
    // 9,7 lay inside the old 10 x 8 picture but is outside the new 6 x 6 one, so it must turn
    // white.
    ExpectPixels(form, {{0, 0, Green}, {5, 5, Green}, {9, 7, White}});
}

TEST_F(PictureTest, HiddenPictureIsNotDrawnUntilShownAgain) {
    Picture picture;
    picture.LoadBmp(redBlue.data(), redBlue.size());
    form.Add(picture);

    picture.SetVisible(false);
    form.Repaint();
    EXPECT_EQ(Snapshot(form).Count(White), 145 * 145);

    // Nothing is loaded again, so the bitmap has to survive being hidden.
    picture.SetVisible(true);
    form.Repaint();
    ExpectPixels(form, {{0, 0, Red}});
}

TEST_F(PictureTest, BadBmpDataThrows) {
    Picture picture;
    // Has the BMP signature but ends before the file header is complete.
    const unsigned char truncated[] = {'B', 'M', 0, 0};
    EXPECT_THROW(picture.LoadBmp(truncated, sizeof truncated), std::runtime_error);
    EXPECT_THROW(picture.LoadBmp(nullptr, 0), std::runtime_error);
    form.Add(picture);
    form.Repaint();
    EXPECT_EQ(Snapshot(form).Count(White), 145 * 145) << "nothing was loaded, so nothing is drawn";
}

}  // namespace
}  // namespace pellamo::toolkit::testing
