// Finding the label font through fontconfig. Fontconfig always answers with
// some font, so a match is only taken when it really is what was asked for.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pellamo::toolkit {

struct FontFile {
    std::string path;
    int index = 0;  // face number inside a collection file
};

struct FontRequest {
    // Tried in order; the first acceptable match wins.
    std::vector<std::string> families;
    // A match whose language coverage includes this (e.g. "ja") is accepted
    // even under another family name. Empty: no language-based acceptance.
    std::string language;
    // Family names accepted as good substitutes whatever their coverage says.
    std::vector<std::string> substitutes;
    // Characters the font must draw; a kept answer whose font lacks any of
    // them is asked for again.
    std::u32string glyphs;
};

// The labels' font: "ＭＳ ゴシック", then "MS Gothic", any font covering
// Japanese, or one of the well-known free Japanese Gothic families; it must
// draw two common kanji.
FontRequest LabelFontRequest();

// The first acceptable match whose file exists, or nothing.
std::optional<FontFile> FindFont(const FontRequest& request);

// Why fontconfig cannot answer at all (it knows no font), with the system's
// error about its configuration file where there is one; nothing when it
// knows fonts, so that a missing font is only blamed when fonts were searched.
std::optional<std::string> FontconfigFailure();

// Where a change may change fontconfig's answers: its cache folders (fc-cache
// rewrites them when fonts are installed), its configuration files and their
// folders, its font folders, and the places a user's own configuration would
// be, which it lists only once they exist.
std::vector<std::string> FontconfigWatchedPaths();

}  // namespace pellamo::toolkit
