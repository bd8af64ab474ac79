#pragma once

#include <array>
#include <string_view>

namespace pellamo::art::tools {

inline constexpr int GlyphWidth = 5;
inline constexpr int GlyphHeight = 7;

// One capital letter as rows of '#' (ink) and '.' (none), top row first.
using Glyph = std::array<std::string_view, GlyphHeight>;

// The capitals the START picture needs; asking for another letter is a
// mistake in the generator, so it throws.
const Glyph& GlyphFor(char letter);

}  // namespace pellamo::art::tools
