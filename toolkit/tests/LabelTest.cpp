/*
 * Runs Label through a form and checks it by its pixels: a caption is set, the form is repainted,
 * and a Snapshot is searched for ink and white. Size, number of text renders and appearance are
 * checked apart from each other, so a label that draws correctly but measures or renders at the
 * wrong moment still fails. The last tests need no form: they put requests to FindFont and check
 * what it accepts, and what LabelFont says in the exception when a request cannot be met.
 */
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fontconfig/fontconfig.h>

#include "toolkit/forms/Label.h"
#include "toolkit/tests/TestSupport.h"
#include "toolkit/tests/TextRenders.h"
#include "toolkit/text/LabelFont.h"

namespace pellamo::toolkit::testing {
namespace {

using LabelTest = ToolkitTest;

// WithParamInterface adds GetParam() but no ::testing::Test, which has to come from ToolkitTest.
class LabelText : public ToolkitTest, public ::testing::WithParamInterface<const char*> {};

// All ink is the label colour (crisp, not blended with the white) and none
// of it falls outside the label's own rectangle.
TEST_P(LabelText, DrawsItsInkInsideItsRectangle) {
    Label label;
    label.Left = 20;
    label.Top = 40;
    form.Add(label);
    label.SetCaption(GetParam());
    form.Repaint();

    const Snapshot shot(form);
    const auto ink = shot.InkBounds();
    // An ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(ink.has_value()) << "nothing was drawn";
    EXPECT_GE(ink->x, label.Left);
    EXPECT_GE(ink->y, label.Top);
    // x + w is the first column past the ink, so equality is allowed: a label at 20 with width 7
    // may have ink up to column 26, which gives 27 on both sides.
    EXPECT_LE(ink->x + ink->w, label.Left + label.Width);
    EXPECT_LE(ink->y + ink->h, label.Top + label.Height);
    EXPECT_GT(shot.Count(Ink), 0);
    // The form has 145 * 145 = 21025 pixels; a single pixel of a blended colour is in neither
    // count and makes the sum fall short.
    EXPECT_EQ(shot.Count(Ink) + shot.Count(White), 145 * 145);
}

INSTANTIATE_TEST_SUITE_P(Captions, LabelText, ::testing::Values("A", "START", "スコア 12", "ＭＳ ゴシック"));

TEST_F(LabelTest, SizeFollowsTheText) {
    Label one;
    Label two;
    Label word;
    form.Add(one);
    form.Add(two);
    form.Add(word);
    one.SetCaption("A");
    two.SetCaption("AB");
    word.SetCaption("START");

    // One half-width character of a 12-pixel bold Gothic.
    EXPECT_GE(one.Width, 6);
    EXPECT_LE(one.Width, 8);
    EXPECT_GE(one.Height, 11);
    EXPECT_LE(one.Height, 14);
    EXPECT_GT(two.Width, one.Width);
    EXPECT_GT(word.Width, two.Width);
    // The height must not depend on the letters or their number, while the width does.
    EXPECT_EQ(word.Height, one.Height);

    word.SetCaption("A");
    EXPECT_EQ(word.Width, one.Width) << "a shorter text shrinks the label again";
}

TEST_F(LabelTest, CaptionSetBeforeAddingIsDrawnOnceAdded) {
    Label label;
    label.SetCaption("ベスト 7");
    EXPECT_EQ(label.Caption(), "ベスト 7");

    form.Add(label);
    // Checked before Repaint(), so the label must be measured by Add() at the latest and not when
    // it is first painted.
    EXPECT_GT(label.Width, 0);
    form.Repaint();
    EXPECT_GT(Snapshot(form).Count(Ink), 0);
}

// The text is drawn again only when it changes, and a caption shown again
// looks and measures as it did the first time.
TEST_F(LabelTest, CaptionIsDrawnAgainOnlyWhenItChanges) {
    Label label;
    label.Left = 10;
    label.Top = 30;
    form.Add(label);

    struct Step {
        const char* caption;
        int rendersAfter;  // since the label was added
    };
    // Returning to LISTEN raises the count to 3 although it was rendered in the first step: a
    // repeat is free just while the caption stays current. A cache of earlier captions would break
    // these numbers.
    const Step steps[] = {
        {"LISTEN", 1}, {"LISTEN", 1}, {"PLAY", 2}, {"PLAY", 2}, {"LISTEN", 3}, {"▲", 4}, {"PLAY", 5},
    };
    std::map<std::string, std::vector<Rgb>> firstPixels;
    std::map<std::string, std::pair<int, int>> firstSize;
    // Later counts are compared as differences from this one, so renders made before this point do
    // not matter.
    const int rendersBefore = TextRenders();
    for (const Step& step : steps) {
        label.SetCaption(step.caption);
        // Read before Repaint(), so SetCaption() itself must have rendered. A render made by
        // Repaint() would show up one step later: the second LISTEN would then give 2 instead of
        // 1.
        EXPECT_EQ(TextRenders() - rendersBefore, step.rendersAfter) << "after " << step.caption;
        form.Repaint();
        const Snapshot shot(form);
        // The whole form is copied, not just the label's rectangle, so remains of a wider caption
        // beside a narrower one would also count as a difference.
        std::vector<Rgb> pixels;
        for (int y = 0; y < shot.Height(); ++y) {
            for (int x = 0; x < shot.Width(); ++x) {
                pixels.push_back(shot.At(x, y));
            }
        }
        EXPECT_GT(shot.Count(Ink), 0) << step.caption;
        // try_emplace leaves an existing entry alone, so the first appearance stays the reference
        // and inserted is false for a caption seen before.
        const auto [known, inserted] = firstPixels.try_emplace(step.caption, pixels);
        const auto [size, added] = firstSize.try_emplace(step.caption, label.Width, label.Height);
        if (!inserted) {
            EXPECT_TRUE(known->second == pixels) << step.caption << " looks different the second time";
            EXPECT_EQ(size->second, std::make_pair(label.Width, label.Height)) << step.caption;
        }
    }
}

TEST_F(LabelTest, HiddenOrEmptyLabelDrawsNothing) {
    Label hidden;
    Label empty;
    form.Add(hidden);
    form.Add(empty);
    hidden.SetCaption("START");
    hidden.SetVisible(false);
    // Text comes first so that the empty caption has a rendering and a width to remove, rather
    // than finding a label that never had any.
    empty.SetCaption("START");
    empty.SetCaption("");
    EXPECT_EQ(empty.Width, 0);

    form.Repaint();
    EXPECT_EQ(Snapshot(form).Count(White), 145 * 145);
}

TEST(LabelFontTest, MissingFontNamesThePackageToInstall) {
    // No such family, and nothing but that exact family is acceptable, so
    // fontconfig's usual fallback must be refused.
    const FontRequest impossible{{"Pellamo No Such Family"}, "", {}, {}};
    try {
        LabelFont font(impossible);
        // FAIL() returns from the test instead of throwing, so the handler below does not see it.
        FAIL() << "opened " << TTF_FontFaceFamilyName(font.Get());
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("sudo apt install fonts-ipafont-gothic"), std::string::npos)
            << error.what();
    }
}

// These need fonts-ipafont-gothic, which the game itself requires.
struct LookupCase {
    const char* name;
    FontRequest request;
    bool found;
    const char* family;  // checked when not null
};

class FontLookup : public ::testing::TestWithParam<LookupCase> {};

// The first family name fontconfig gives the file, as it named the match.
std::string FamilyOf(const FontFile& font) {
    int faces = 0;
    // Reads the font file itself, with the index choosing the face inside a collection. The
    // returned pattern belongs to the caller.
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(font.path.c_str()),
                                         static_cast<unsigned>(font.index), nullptr, &faces);
    std::string family;
    FcChar8* name = nullptr;
    if (pattern != nullptr && FcPatternGetString(pattern, FC_FAMILY, 0, &name) == FcResultMatch) {
        // name points into the pattern, so the text is copied before the pattern is destroyed.
        family = reinterpret_cast<const char*>(name);
    }
    if (pattern != nullptr) {
        FcPatternDestroy(pattern);
    }
    // Still empty if the file could not be read or names no family, which then fails the
    // comparison with an expected name.
    return family;
}

TEST_P(FontLookup, AcceptsOnlyWhatWasAskedFor) {
    const LookupCase& c = GetParam();
    const auto font = FindFont(c.request);
    ASSERT_EQ(font.has_value(), c.found);
    // A case that expects a refusal passes the assertion above with no font, so the optional is
    // tested before it is dereferenced.
    if (font && c.family != nullptr) {
        EXPECT_EQ(FamilyOf(*font), c.family);
    }
}

const LookupCase lookupCases[] = {
    {"UnknownFamilyFallbackRefused", {{"Pellamo No Such Family"}, "", {}, {}}, false, nullptr},
    {"NextFamilyTried", {{"Pellamo No Such Family", "IPAGothic"}, "", {}, {}}, true, "IPAGothic"},
    {"JapaneseCoverageAccepted", {{"Pellamo No Such Family"}, "ja", {}, {}}, true, nullptr},
    {"LabelFontFound", LabelFontRequest(), true, nullptr},
};

// The case name becomes part of the test name, so it must be unique in the table and keep to
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Requests, FontLookup, ::testing::ValuesIn(lookupCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellamo::toolkit::testing
