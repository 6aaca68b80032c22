// SPDX-License-Identifier: GPL-2.0-or-later
// The text console: windows, wrapping, scrolling, colours, number fields, line input with
// Backspace, read-back, and console text drawn on the graphics screen.
#include <gtest/gtest.h>

#include "devices/screen_text.h"
#include "pc/console.h"
#include "pc/graph.h"
#include "pc/keyboard.h"
#include "pc/vga.h"
#include "support/in_process.h"

namespace {

namespace console = pc::console;
using in_process::EndCode;
using pc::test::TextRow;

// Checks the text console by writing through it and reading the screen memory back as characters
// and attributes. Window, CursorTo, TextRow and Cells count from 1 with the column first where
// both are given, apart from Cells, which takes the row first; ScreenChar and ScreenAttribute
// count from 0, row first. Input tests load a key script before they call ReadLine, which takes
// its keys from it. The last tests go into graphics mode and look at the frame buffer instead,
// where SetDirectVideo(false) must come before any text that is to be drawn.
class Console : public in_process::FreshPc {};

std::string Cells(int row, int column, int count) {  // 1-based, as the game counts
  std::string text;
  for (int i = 0; i < count; ++i)
    text.push_back(static_cast<char>(console::ScreenChar(row - 1, column - 1 + i)));
  return text;
}

// The window covers columns 11 to 20 of rows 1 to 3, so ten x's stay on its left and more on its
// right. Attribute 0x47 is background 4 over text colour 7. It is checked in the window's first
// and last cell, and the cell just under the window still has 0x07.
TEST_F(Console, ClearFillsOnlyTheWindowWithTheBackgroundColour) {
  console::Write(std::string(80, 'x'));
  console::Window(11, 1, 20, 3);
  console::TextBackground(4);
  console::ClearScreen();
  EXPECT_EQ(Cells(1, 1, 12), "xxxxxxxxxx  ");
  EXPECT_EQ(Cells(1, 21, 2), "xx");
  EXPECT_EQ(console::ScreenAttribute(0, 10), 0x47);
  EXPECT_EQ(console::ScreenAttribute(2, 19), 0x47);
  EXPECT_EQ(console::ScreenAttribute(3, 10), 0x07);
  EXPECT_EQ(console::CursorColumn(), 1);
  EXPECT_EQ(console::CursorRow(), 1);
}

// Window column 3, row 2 is screen column 11 + 3 - 1 = 13, row 6 + 2 - 1 = 7. The window is 20
// columns wide, so column 21 is the first one refused.
TEST_F(Console, CursorPositionsAreRelativeToTheWindow) {
  console::Window(11, 6, 30, 10);
  console::CursorTo(3, 2);
  console::Write("ab");
  EXPECT_EQ(Cells(7, 13, 2), "ab");
  EXPECT_EQ(console::CursorColumn(), 5);
  EXPECT_EQ(console::CursorRow(), 2);
  console::CursorTo(21, 1);  // outside the window: ignored
  EXPECT_EQ(console::CursorColumn(), 5);
}

// The bad windows have a left column of 0, a right column of 81, left and right swapped, and a
// bottom row of 26. Cell (4, 4) counted from 0 is the top left corner of the valid window at 5, 5.
TEST_F(Console, InvalidWindowsAreIgnored) {
  console::Window(5, 5, 10, 10);
  for (auto [x1, y1, x2, y2] : {std::array{0, 1, 10, 10}, std::array{5, 5, 81, 10},
                                std::array{6, 5, 5, 10}, std::array{5, 5, 10, 26}}) {
    console::Window(x1, y1, x2, y2);
    console::CursorTo(1, 1);
    console::Write('*');
    EXPECT_EQ(console::ScreenChar(4, 4), '*') << x1 << "," << y1 << "," << x2 << "," << y2;
  }
}

// Five columns hold "abcde"; "fg" goes to row 2 at the window's left edge, not the screen's, and
// leaves the cursor in column 3.
TEST_F(Console, WritingPastTheRightEdgeContinuesOnTheWindowsNextRow) {
  console::Window(11, 1, 15, 5);
  console::Write("abcdefg");
  EXPECT_EQ(Cells(1, 11, 6), "abcde ");
  EXPECT_EQ(Cells(2, 11, 3), "fg ");
  EXPECT_EQ(console::CursorColumn(), 3);
  EXPECT_EQ(console::CursorRow(), 2);
}

// The window has three rows, screen rows 2 to 4. The third LineEnd comes on its last row: "one" is
// lost, "two" and "three" move up a row, and the cursor stays in window row 3.
TEST_F(Console, LineEndOnTheLastRowScrollsOnlyTheWindow) {
  console::Write(std::string(80, '#'));  // row 1, outside the window below
  console::Window(1, 2, 10, 4);
  console::TextBackground(2);
  console::Write("one");
  console::LineEnd();
  console::Write("two");
  console::LineEnd();
  console::Write("three");
  console::LineEnd();
  EXPECT_EQ(Cells(1, 1, 11), "###########");
  EXPECT_EQ(Cells(2, 1, 5), "two  ");
  EXPECT_EQ(Cells(3, 1, 5), "three");
  EXPECT_EQ(Cells(4, 1, 10), std::string(10, ' '));
  EXPECT_EQ(console::ScreenAttribute(3, 0) >> 4, 2);  // the new row in the current background
  EXPECT_EQ(console::CursorRow(), 3);
}

// After 79 characters the cursor stands in column 80 of row 25. The next one fills that cell and
// moves the cursor on at once, so the screen scrolls and the bar ends up in row 24, which is index
// 23.
TEST_F(Console, The80thCharacterOfTheLastRowScrollsThe79thDoesNot) {
  console::CursorTo(1, 1);
  console::Write("top");
  console::CursorTo(1, 25);
  console::Write(std::string(79, '-'));
  EXPECT_EQ(Cells(1, 1, 3), "top");
  console::Write('|');
  EXPECT_EQ(Cells(1, 1, 3), "   ");
  EXPECT_EQ(console::ScreenChar(23, 79), '|');
  EXPECT_EQ(console::CursorRow(), 25);
  EXPECT_EQ(console::CursorColumn(), 1);
}

// Colour 20 is 16 + 4, and the 16 becomes the blink bit 0x80, so the attribute is 0xC4. Setting
// colour 14, which lacks the 16, ends the blinking and leaves the background alone.
TEST_F(Console, ColoursAndBlinkMakeTheAttribute) {
  console::TextColour(20);      // red 4, blinking
  console::TextBackground(12);  // low three bits: 4
  console::Write('A');
  EXPECT_EQ(console::ScreenAttribute(0, 0), 0x80 | 0x40 | 0x04);
  EXPECT_EQ(console::CurrentTextColour(), 20);
  EXPECT_EQ(console::CurrentBackground(), 4);
  console::TextColour(14);
  EXPECT_EQ(console::CurrentTextColour(), 14);
  EXPECT_EQ(console::CurrentBackground(), 4);
}

// The width is a minimum: shorter numbers are padded on the left, sign included, and 12345 in a
// field of 2 is written whole.
TEST_F(Console, IntegersAreRightAlignedInTheirField) {
  const struct {
    long value;
    int width;
    std::string text;
  } cases[] = {
      {7, 0, "7"}, {-74, 0, "-74"}, {42, 5, "   42"}, {-5, 4, "  -5"}, {12345, 2, "12345"}};
  for (const auto& c : cases) {
    // A fresh machine for each case puts every number at the start of an empty row 1.
    pc::test::ResetMachine();
    console::Write(c.value, c.width);
    EXPECT_EQ(TextRow(1), c.text) << c.value << " in " << c.width;
  }
}

// Carriage return, line feed, backspace, bell and escape each take one cell and move nothing else.
// The nine characters therefore leave the cursor in column 10 of the same row.
TEST_F(Console, ControlCodesAreWrittenAsGlyphs) {
  console::Write("a\r\n\b\a\x1B[2J");
  EXPECT_EQ(TextRow(1), "a♪◙◘•←[2J");
  EXPECT_EQ(console::CursorColumn(), 10);
  EXPECT_EQ(console::CursorRow(), 1);
}

// The first Backspace meets an empty line and does nothing, the next two take off "c" and "b", and
// the arrow key adds no character. Enter then moves the cursor to the start of row 6.
TEST_F(Console, ReadLineEchoesAndBackspaceEditsTheLineAndTheScreen) {
  pc::test::SetKeyScript("<bs>abc<bs><bs>x<up>yz\n");
  console::CursorTo(3, 5);
  console::TextColour(14);
  std::string line = console::ReadLine();
  EXPECT_EQ(line, "axyz");
  EXPECT_EQ(TextRow(5), "  axyz");
  EXPECT_EQ(console::ScreenAttribute(4, 2), 0x0E);
  EXPECT_EQ(console::CursorColumn(), 1);
  EXPECT_EQ(console::CursorRow(), 6);
}

// A one-key screen reads only the 0 of an arrow; the menu line that follows must not take the
// arrow's scan code ('H' for Up) as a typed letter.
TEST_F(Console, ReadLineTakesNoHalfOfAnExtendedKeyReadBefore) {
  pc::test::SetKeyScript("<up>8\n");
  EXPECT_EQ(pc::keyboard::ReadKey(), 0);
  EXPECT_EQ(console::ReadLine(), "8");
}

// In a window five columns wide "fg" stands on row 2. The third Backspace has to go back up to the
// last column of row 1 to wipe the "e".
TEST_F(Console, BackspaceFollowsTheEchoBackOverAWrappedRow) {
  pc::test::SetKeyScript("abcdefg<bs><bs><bs>\n");
  console::Window(1, 1, 5, 5);
  EXPECT_EQ(console::ReadLine(), "abcd");
  EXPECT_EQ(TextRow(1), "abcd");
  EXPECT_EQ(TextRow(2), "");
}

// The 45 characters over the limit are dropped, and the Enter after them still ends the line.
TEST_F(Console, ReadLineTakesAtMost255Characters) {
  pc::test::SetKeyScript(std::string(300, 'q') + "\n");
  console::Window(1, 1, 80, 25);
  EXPECT_EQ(console::ReadLine(), std::string(255, 'q'));
}

// Enter in row 25 scrolls the whole screen: the typed line moves to row 24 and "first" leaves the
// top.
TEST_F(Console, ReadLineEnterOnTheLastRowScrolls) {
  pc::test::SetKeyScript("last\n");
  console::CursorTo(1, 1);
  console::Write("first");
  console::CursorTo(1, 25);
  EXPECT_EQ(console::ReadLine(), "last");
  EXPECT_EQ(TextRow(24), "last");
  EXPECT_EQ(TextRow(1), "");
}

// The script holds no Enter, so ReadLine still wants a key after "b". The run then ends with code
// 255 instead of waiting forever.
TEST_F(Console, ReadLineWithTheScriptUsedUpIsAnInterruption) {
  pc::test::SetKeyScript("ab");
  EXPECT_EQ(EndCode([] { console::ReadLine(); }), 255);
}

// Valid rows are 0 to 24 and columns 0 to 79. Row 25, column 80 and row -1 lie just outside and
// must give a blank.
TEST_F(Console, ReadBackOutsideTheScreenIsBlank) {
  EXPECT_EQ(console::ScreenChar(25, 0), ' ');
  EXPECT_EQ(console::ScreenChar(0, 80), ' ');
  EXPECT_EQ(console::ScreenChar(-1, 0), ' ');
}

TEST_F(Console, TextModeRestoresTheStartColoursAndTheWholeScreen) {
  console::Window(10, 10, 20, 20);
  console::TextColour(14);
  console::TextBackground(1);
  console::Write("x");
  console::TextMode();
  EXPECT_EQ(console::CurrentTextColour(), 7);
  EXPECT_EQ(console::CurrentBackground(), 0);
  EXPECT_EQ(TextRow(10), "");
  // Column 80, row 25 would be ignored in the old window of 11 by 11 cells, so reaching it shows
  // that the window is the whole screen again.
  console::CursorTo(80, 25);
  EXPECT_EQ(console::CursorColumn(), 80);
}

// The driver's detection callback; 0 reports the adapter as found, a negative value would refuse
// it.
int16_t FoundVga() { return 0; }

// Registers the driver before InitGraph, which with driver 0 has to detect one. ASSERT_EQ needs a
// void function, and a failure leaves only this helper, not the test that called it.
void EnterGraphics() {
  pc::graph::InstallUserDriver("VGA256", FoundVga);
  int16_t driver = 0, mode = 0;
  pc::graph::InitGraph(driver, mode, SKYLEAP_ASSETS_DIR);
  ASSERT_EQ(pc::graph::GraphResult(), 0);
}

// RecognisedCell takes the column before the row, both from 0, so cursor position 39, 3 is cell
// 38, 2. With 8 by 8 glyphs that cell covers x 304 to 311 and y 16 to 23.
TEST_F(Console, InGraphicsTextIsDrawnAsGlyphsInFortyColumns) {
  console::Write("menu");
  EnterGraphics();
  console::SetDirectVideo(false);
  console::CursorTo(39, 3);
  console::TextColour(14);
  console::TextBackground(0);
  console::Write("OK!");  // the "!" wraps to the next row of the 40-column screen
  const uint8_t* frame = pc::vga::FrameBuffer();
  EXPECT_EQ(devices::text::RecognisedCell(frame, 38, 2), 'O');
  EXPECT_EQ(devices::text::RecognisedCell(frame, 39, 2), 'K');
  EXPECT_EQ(devices::text::RecognisedCell(frame, 0, 3), '!');
  // Pixels of colour 0 alone would pass the check in the loop, so at least one in the text colour
  // is asked for as well.
  bool yellow = false;
  for (int y = 16; y < 24; ++y)
    for (int x = 304; x < 312; ++x) {
      uint8_t pixel = pc::graph::GetPixel(x, y);
      EXPECT_TRUE(pixel == 14 || pixel == 0);
      yellow |= pixel == 14;
    }
  EXPECT_TRUE(yellow);
  EXPECT_EQ(TextRow(1), "menu");  // the text screen is untouched
  pc::graph::CloseGraph();
  EXPECT_EQ(TextRow(1), "menu");
  EXPECT_FALSE(pc::graph::GraphicsActive());
}

// SetDirectVideo is not called here, so the start setting applies: the frame buffer keeps its
// zeros and the cell reads as a blank.
TEST_F(Console, WithDirectVideoTheGraphicsScreenIsLeftAlone) {
  EnterGraphics();
  console::CursorTo(1, 1);
  console::Write("hidden");
  EXPECT_EQ(pc::graph::GetPixel(1, 1), 0);
  EXPECT_EQ(devices::text::RecognisedCell(pc::vga::FrameBuffer(), 0, 0), ' ');
}

}  // namespace
