// SPDX-License-Identifier: GPL-2.0-or-later
// Code page 437 to Unicode, the glyph tables converted from the console fonts, and reading
// characters back from the graphics screen (as the screen log does).
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "devices/cp437.h"
#include "devices/screen_text.h"
#include "pc/console.h"
#include "pc/font.h"
#include "pc/graph.h"
#include "pc/vga.h"
#include "support/in_process.h"

namespace {

namespace cp437 = devices::cp437;
namespace font = pc::font;

// Checks the code page 437 conversion in both directions, the two glyph tables, and the reading of
// characters from drawn pixels. The recognition test joins the parts: the console draws a code
// with the 8x8 glyphs, and RecognisedCell must find the same code in the frame buffer. That needs
// graphics mode and direct video switched off first.
bool Blank(const uint8_t* rows, int height) {
  for (int i = 0; i < height; ++i)
    if (rows[i]) return false;
  return true;
}

TEST(CodePage437, MapsTheGamesCharactersAndThePcGlyphs) {
  EXPECT_EQ(cp437::ToUtf8("\xE1"), "ß");
  EXPECT_EQ(cp437::ToUtf8("s\x84"), "sä");
  EXPECT_EQ(cp437::ToUtf8("\x01\x10\x1E\x7F"), "☺►▲⌂");
  EXPECT_EQ(cp437::ToUtf8("\xC9\xCD\xBB\xB0\xDB"), "╔═╗░█");
  // The string is built with a length because a literal "\0" would convert to an empty one. Code 0
  // shows as a space.
  EXPECT_EQ(cp437::ToUtf8(std::string(1, '\0')), " ");
  EXPECT_EQ(cp437::ToUnicode(0xFF), U'\u00A0');
}

// Starts at 1 because code 0 shares the space with code 32 and could not come back as itself. A
// character outside the code page gives -1.
TEST(CodePage437, EveryCodeHasItsOwnCharacterAndComesBack) {
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    char32_t character = cp437::ToUnicode(static_cast<uint8_t>(code));
    EXPECT_TRUE(seen.insert(character).second) << code;
    EXPECT_EQ(cp437::FromUnicode(character), code);
  }
  EXPECT_EQ(cp437::FromUnicode(U'€'), -1);
}

// Codes 0, 32 and 255 must be blank and all others must have at least one pixel set, in both
// tables.
TEST(Fonts, AllPrintableCodesHaveGlyphsInBothSizes) {
  for (int code = 0; code < 256; ++code) {
    bool blankCode = code == 0 || code == 32 || code == 255;
    EXPECT_EQ(Blank(font::kGlyphs8x16[code], 16), blankCode) << code;
    EXPECT_EQ(Blank(font::kGlyphs8x8[code], 8), blankCode) << code;
  }
  EXPECT_NE(std::memcmp(font::kGlyphs8x8['A'], font::kGlyphs8x8['B'], 8), 0);
  EXPECT_EQ(font::kGlyphs8x8[0xDB][0], 0xFF);  // the full block
}

int16_t FoundVga() { return 0; }

class Recognition : public in_process::FreshPc {};

TEST_F(Recognition, EveryDistinctGlyphReadsBackAsItsCode) {
  pc::graph::InstallUserDriver("VGA256", FoundVga);
  int16_t driver = 0, mode = 0;
  pc::graph::InitGraph(driver, mode, SKYLEAP_ASSETS_DIR);
  ASSERT_EQ(pc::graph::GraphResult(), 0);
  pc::console::SetDirectVideo(false);
  std::set<std::vector<uint8_t>> shapes;
  pc::console::TextBackground(0);
  for (int code = 1; code < 255; ++code) {
    std::vector<uint8_t> shape(font::kGlyphs8x8[code], font::kGlyphs8x8[code] + 8);
    // Codes that share a shape cannot be told apart, so only the first with each shape must read
    // back. The shape is noted before the skip below, so skipped codes count as first too.
    bool first = shapes.insert(shape).second;
    if (code == 7 || code == 8 || code == 10 || code == 13) continue;  // bell, BS, LF, CR act
    pc::console::CursorTo(1, 1);
    // Gives 1 to 15 and never the background's 0, which would make the glyph invisible: code 14
    // gets 15, code 15 gets 1.
    pc::console::TextColour(code % 15 + 1);
    pc::console::Write(static_cast<char>(code));
    uint8_t read = devices::text::RecognisedCell(pc::vga::FrameBuffer(), 0, 0);
    if (first && code != 32 && code != 0xDB) {  // the full block is uniform: a blank
      EXPECT_EQ(read, code) << code;
    }
  }
  // On other backgrounds too, when the glyph's inverse is no glyph.
  pc::console::TextBackground(1);
  pc::console::TextColour(14);
  pc::console::CursorTo(1, 1);
  pc::console::Write("A");
  EXPECT_EQ(devices::text::RecognisedCell(pc::vga::FrameBuffer(), 0, 0), 'A');
}

// A glyph cell has exactly two colours, ink and background. The first cell gets colours 0, 1 and 2
// in its top row; the cell at 5, 5 is untouched and has one.
TEST_F(Recognition, CellsOfThreeColoursOrOfOneAreBlank) {
  uint8_t* frame = pc::vga::FrameBuffer();
  for (int x = 0; x < 8; ++x) frame[x] = static_cast<uint8_t>(x % 3);
  EXPECT_EQ(devices::text::RecognisedCell(frame, 0, 0), ' ');
  EXPECT_EQ(devices::text::RecognisedCell(frame, 5, 5), ' ');
}

}  // namespace
