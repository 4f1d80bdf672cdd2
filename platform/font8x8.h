// The default 8x8 font: one byte a row, top row first, bit 7 the leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

namespace norvane {

using GlyphRows = std::array<std::uint8_t, 8>;

// The glyph of a code page 437 character code.
const GlyphRows& glyphRows(unsigned char code);

}  // namespace norvane
