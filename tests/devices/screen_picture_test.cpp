// SPDX-License-Identifier: GPL-2.0-or-later
// The window's picture: text cells in the font and PC colours, blink and cursor, the
// graphics screen through the colour table, and where the picture sits in the window.
#include <gtest/gtest.h>

#include <vector>

#include "devices/screen_picture.h"
#include "pc/font.h"

namespace {

using namespace pc;
using namespace devices::picture;

// Checks the window's drawing functions without opening a window: text cells and cursor, blink
// timing, the graphics screen and the picture's place. Text tests set cells with Put, render with
// Draw and compare pixels through Shows or Pixel, so a change is seen only after another Draw. The
// display points into the fixture's own cells: that vector must keep its size, and a copied
// TextScreen would still draw the original's cells.
struct TextScreen {
  std::vector<TextCell> cells =
      std::vector<TextCell>(kTextColumns * kTextRows, TextCell{' ', 0x07});
  DisplayState display;
  std::vector<uint32_t> pixels = std::vector<uint32_t>(kTextWidth * kTextHeight);

  TextScreen() { display.cells = cells.data(); }
  void Put(int row, int column, uint8_t character, uint8_t attribute) {
    cells[row * kTextColumns + column] = {character, attribute};
  }
  void Draw(BlinkPhase phase = {}) { DrawTextScreen(display, phase, pixels.data()); }
  uint32_t Pixel(int row, int column, int x, int line) const {
    return pixels[(row * kGlyphHeight + line) * kTextWidth + column * kGlyphWidth + x];
  }
  // True when the cell shows `character` in exactly these colours, line by line.
  bool Shows(int row, int column, uint8_t character, uint32_t foreground,
             uint32_t background) const {
    for (int line = 0; line < kGlyphHeight; ++line) {
      for (int x = 0; x < kGlyphWidth; ++x) {
        // The high bit is the leftmost pixel: x 0 tests 0x80, x 7 tests 0x01.
        const bool set = font::kGlyphs8x16[character][line] & (0x80 >> x);
        if (Pixel(row, column, x, line) != (set ? foreground : background)) return false;
      }
    }
    return true;
  }
};

struct AttributeCase {
  uint8_t attribute;
  bool textOn;
  uint32_t foreground, background;
};

TEST(TextScreenPicture, CellsShowTheGlyphInTheirColours) {
  // The low four bits pick the text colour, bits 4 to 6 the background, and bit 7 makes the text
  // blink. So 0xB1 is colour 1 on colour 3, and its hidden phase paints the glyph in the
  // background colour.
  const AttributeCase cases[] = {
      {0x1E, true, 0xFFFF55, 0x0000AA},   // yellow on blue
      {0x4F, true, 0xFFFFFF, 0xAA0000},   // white on red
      {0x07, false, 0xAAAAAA, 0x000000},  // no blink bit: blink phase changes nothing
      {0xB1, true, 0x0000AA, 0x00AAAA},   // blinking blue on cyan, in its visible phase
      {0xB1, false, 0x00AAAA, 0x00AAAA},  // ... and hidden: only the background
      {0xF8, true, 0x555555, 0xAAAAAA},   // background takes bits 4..6 only
  };
  for (const AttributeCase& c : cases) {
    TextScreen screen;
    screen.Put(3, 10, 'A', c.attribute);
    screen.Draw({c.textOn, true});
    EXPECT_TRUE(screen.Shows(3, 10, 'A', c.foreground, c.background))
        << "attribute " << int{c.attribute} << " text on " << c.textOn;
    EXPECT_TRUE(screen.Shows(3, 11, ' ', 0xAAAAAA, 0x000000));
  }
}

// Code 255 lands at row 3, column 15. Attribute 0x2F has bit 7 clear, so no glyph depends on the
// blink phase.
TEST(TextScreenPicture, EveryCharacterCodeDrawsItsFontGlyph) {
  TextScreen screen;
  for (int code = 0; code < 256; ++code)
    screen.Put(code / 80, code % 80, static_cast<uint8_t>(code), 0x2F);
  screen.Draw();
  for (int code = 0; code < 256; ++code) {
    EXPECT_TRUE(screen.Shows(code / 80, code % 80, static_cast<uint8_t>(code), 0xFFFFFF, 0x00AA00))
        << code;
  }
}

TEST(TextScreenPicture, CursorUnderlinesItsCellInTheTextColourWhenOn) {
  TextScreen screen;
  screen.Put(24, 79, 'x', 0x4E);
  screen.display.cursorRow = 24;
  screen.display.cursorColumn = 79;
  screen.display.cursorVisible = true;
  screen.Draw({true, false});
  EXPECT_TRUE(screen.Shows(24, 79, 'x', 0xFFFF55, 0xAA0000));
  screen.Draw({true, true});
  for (int line = 0; line < kGlyphHeight; ++line) {
    for (int x = 0; x < kGlyphWidth; ++x) {
      const bool set = line >= kCursorTopLine || (font::kGlyphs8x16['x'][line] & (0x80 >> x));
      EXPECT_EQ(screen.Pixel(24, 79, x, line), set ? 0xFFFF55u : 0xAA0000u) << line << "," << x;
    }
  }
  // The same buffer is drawn again, so this also shows that a redraw wipes the old underline.
  screen.display.cursorVisible = false;
  screen.Draw({true, true});
  EXPECT_TRUE(screen.Shows(24, 79, 'x', 0xFFFF55, 0xAA0000));
}

TEST(TextScreenPicture, BlinksOnlyWhenSomethingBlinks) {
  TextScreen screen;
  EXPECT_FALSE(TextScreenBlinks(screen.display));
  screen.Put(12, 40, 'b', 0x87);
  EXPECT_TRUE(TextScreenBlinks(screen.display));
  // Back to a steady attribute, so that the cursor alone is left to blink.
  screen.Put(12, 40, 'b', 0x07);
  screen.display.cursorVisible = true;
  EXPECT_TRUE(TextScreenBlinks(screen.display));
  screen.display.graphicsMode = true;
  EXPECT_FALSE(TextScreenBlinks(screen.display));
}

// Times are in microseconds. The cursor turns every 8 retraces and blinking text every 16, so
// steps of 8 meet both. The next turn must lie strictly after the time given: asked at 8 * frame,
// the answer is 16 * frame, not the turn just reached.
TEST(BlinkTiming, FollowsTheRetracesAtTheVgaRate) {
  const int64_t frame = 1000000 / kFramesPerSecond;
  EXPECT_TRUE(CursorPhaseOn(0));
  EXPECT_TRUE(CursorPhaseOn(8 * frame - 1));
  EXPECT_FALSE(CursorPhaseOn(8 * frame));
  EXPECT_TRUE(CursorPhaseOn(16 * frame));
  EXPECT_TRUE(TextBlinkPhaseOn(15 * frame));
  EXPECT_FALSE(TextBlinkPhaseOn(16 * frame));
  EXPECT_TRUE(TextBlinkPhaseOn(32 * frame));
  EXPECT_EQ(NextBlinkTurn(0), 8 * frame);
  EXPECT_EQ(NextBlinkTurn(8 * frame), 16 * frame);
  EXPECT_GT(NextBlinkTurn(8 * frame - 1), 8 * frame - 1);
}

TEST(GraphicsScreenPicture, PixelsAreTheirColourTableEntries) {
  // A full 64 KB, of which 320 * 200 = 64000 bytes are visible. The pixel buffer holds exactly
  // that many, so byte 64000 must not be drawn.
  std::vector<uint8_t> frame(65536, 0);
  uint8_t palette[768] = {};
  palette[3 * 5] = 63;       // 5: bright red
  palette[3 * 9 + 1] = 32;   // 9: mid green
  palette[3 * 200 + 2] = 1;  // 200: the faintest blue
  frame[0] = 5;
  frame[199 * 320 + 319] = 9;
  frame[100 * 320 + 7] = 200;
  frame[64000] = 5;  // beyond the visible bytes
  // The filler is not black, so the check of pixel 1 shows that colour 0 is written too.
  std::vector<uint32_t> pixels(64000, 0xDEAD);
  DrawGraphicsScreen(frame.data(), palette, pixels.data());
  EXPECT_EQ(pixels[0], 0xFF0000u);
  EXPECT_EQ(pixels[199 * 320 + 319], 0x008200u);
  EXPECT_EQ(pixels[100 * 320 + 7], 0x000004u);
  EXPECT_EQ(pixels[1], 0u);
}

TEST(GraphicsScreenPicture, SixBitValuesSpanTheWholeEightBitRange) {
  EXPECT_EQ(Scale6To8(0), 0);
  EXPECT_EQ(Scale6To8(63), 255);
  for (int v = 0; v < 64; ++v) {
    // Adding 31, half of 63 rounded down, rounds to the nearest: v = 32 gives 8191 / 63 = 130. An
    // error of one is allowed, but a higher value must stay brighter.
    const int exact = (v * 255 + 31) / 63;
    EXPECT_LE(std::abs(Scale6To8(static_cast<uint8_t>(v)) - exact), 1) << v;
    if (v > 0) {
      EXPECT_GT(Scale6To8(static_cast<uint8_t>(v)), Scale6To8(static_cast<uint8_t>(v - 1)));
    }
  }
}

struct FitCase {
  int windowWidth, windowHeight, sourceWidth;
  Rect expected;
};

TEST(WindowLayout, PictureIsFourToThreeCentredInWholeMultiplesWhenTheyFit) {
  // 1920x1080 is limited by its height, 1080 / 480 = 2.25, so the factor is 2: 1280x960, with
  // (1920 - 1280) / 2 = 320 at the left and (1080 - 960) / 2 = 60 above.
  const FitCase cases[] = {
      {640, 480, 640, {0, 0, 640, 480}},       {640, 480, 320, {0, 0, 640, 480}},
      {1000, 750, 640, {180, 135, 640, 480}},  // 1.56x would make columns uneven
      {1920, 1080, 640, {320, 60, 1280, 960}}, {1920, 1080, 320, {320, 60, 1280, 960}},
      {1280, 480, 320, {320, 0, 640, 480}},  // wide window: bars left and right
      {640, 1000, 320, {0, 260, 640, 480}},  // tall window: bars above and below
      {400, 300, 640, {0, 0, 400, 300}},     // smaller than the text screen: fitted
  };
  for (const FitCase& c : cases) {
    const Rect r = FitScreen(c.windowWidth, c.windowHeight, c.sourceWidth);
    EXPECT_EQ(r.x, c.expected.x) << c.windowWidth << "x" << c.windowHeight;
    EXPECT_EQ(r.y, c.expected.y) << c.windowWidth << "x" << c.windowHeight;
    EXPECT_EQ(r.width, c.expected.width) << c.windowWidth << "x" << c.windowHeight;
    EXPECT_EQ(r.height, c.expected.height) << c.windowWidth << "x" << c.windowHeight;
  }
}

}  // namespace
