// SPDX-License-Identifier: GPL-2.0-or-later
// The PC's character shapes for all 256 codes of code page 437, converted at build time from
// Debian's console fonts: 8x16 for the text screen, 8x8 for text on the graphics screen.
#pragma once
#include <cstdint>

namespace pc::font {

// Row by row, the top row first; bit 7 is the leftmost pixel.
extern const uint8_t kGlyphs8x16[256][16];
extern const uint8_t kGlyphs8x8[256][8];

}  // namespace pc::font
