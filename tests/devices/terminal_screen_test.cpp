// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal's picture: code page 437 as printable Unicode, colours, the shrunk graphics
// screen that keeps the jumper, and the terminal's keys.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "devices/terminal/terminal_keys.h"
#include "devices/terminal/terminal_screen.h"
#include "pc/font.h"

namespace {

using namespace devices::terminal;

// Checks how the PC screen becomes terminal output and how terminal keys become PC keys. Text is
// turned code by code into printable characters, since a terminal would obey a control character
// instead of showing it. Graphics tests paint a 320x200 frame in a Picture, take a size from
// FitGraphics and examine the shrunk pixels or the GraphicsCells, in which captions are real
// letters. ChangedCells turns such cells into escape sequences and remembers what it wrote, so the
// order of its calls matters.
TEST(TerminalText, NoCodeEverBecomesAControlCharacter) {
  for (int code = 0; code < 256; ++code) {
    const char32_t c = CellCharacter(static_cast<uint8_t>(code));
    EXPECT_GE(c, U' ') << code;
    EXPECT_FALSE(c >= 0x7F && c < 0xA0) << code;
    // The type must be unsigned: as plain char, UTF-8 bytes from 0x80 up can be negative and would
    // fail the comparison.
    for (unsigned char byte : CellText(static_cast<uint8_t>(code))) {
      EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << code;
    }
  }
}

TEST(TerminalText, ControlCodesShowTheirPcGlyphs) {
  EXPECT_EQ(CellText(27), "\u2190");   // ESC: the left arrow
  EXPECT_EQ(CellText(7), "\u2022");    // BEL: the bullet
  EXPECT_EQ(CellText(13), "\u266A");   // CR: the note
  EXPECT_EQ(CellText(127), "\u2302");  // DEL: the house
  EXPECT_EQ(CellText('A'), "A");
  EXPECT_EQ(CellText(0xE1), "\u00DF");  // ß
  EXPECT_EQ(CellText(0xDB), "\u2588");  // the full block
  EXPECT_EQ(CellText(0), " ");
}

TEST(TerminalText, PcColoursMapToAnsiNumbers) {
  // PC colours count blue as 1 and red as 4, ANSI the other way round, so bits 0 and 2 change
  // places: 6 (110) becomes 3 (011). The brightness bit is dropped: 9 gives 4, as 1 does.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 0, 4, 2, 6, 1, 5, 3, 7};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(AnsiColour(pc), expected[pc]) << pc;
}

TEST(TerminalText, BrightTextColoursAreAnsiOrTheirRgbOnADirectColourTerminal) {
  // A bright colour is 8 plus its ANSI number on a palette, so 14 gives 8 + 3 = 11. Colours 0 to 7
  // stay palette numbers even on a direct-colour terminal.
  const struct {
    int pc, palette, direct;
  } cases[] = {
      {0, 0, 0},        {1, 4, 4},         {7, 7, 7},  // the terminal's own colours
      {8, 8, 0x555555}, {9, 12, 0x5555FF}, {14, 11, 0xFFFF55}, {15, 15, 0xFFFFFF},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CursesColour(c.pc, false), c.palette) << c.pc;
    EXPECT_EQ(CursesColour(c.pc, true), c.direct) << c.pc;
  }
}

TEST(TerminalGraphics, LayoutIsFourToThreeCentredAndRefusesTinyTerminals) {
  // A cell shows two pixels, one above the other. So 80x25 has 50 pixel rows, which allow 50 * 4 /
  // 3 = 66 columns; 66 * 3 / 4 = 49 goes down to an even 48, and the column is (80 - 66) / 2 = 7.
  // Large terminals stop at 320x240.
  const struct {
    int columns, rows;
    GraphicsLayout expected;
  } cases[] = {
      {80, 25, {true, 7, 0, 66, 48}},       {200, 60, {true, 20, 0, 160, 120}},
      {400, 200, {true, 40, 40, 320, 240}}, {160, 80, {true, 0, 10, 160, 120}},
      {40, 15, {true, 0, 0, 40, 30}},       {39, 25, {false, 0, 0, 0, 0}},
      {80, 14, {false, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const GraphicsLayout layout = FitGraphics(c.columns, c.rows);
    EXPECT_EQ(layout.fits, c.expected.fits) << c.columns << "x" << c.rows;
    if (!layout.fits) continue;
    EXPECT_EQ(layout.column, c.expected.column) << c.columns << "x" << c.rows;
    EXPECT_EQ(layout.row, c.expected.row) << c.columns << "x" << c.rows;
    EXPECT_EQ(layout.width, c.expected.width) << c.columns << "x" << c.rows;
    EXPECT_EQ(layout.height, c.expected.height) << c.columns << "x" << c.rows;
    EXPECT_LE(layout.column + layout.width, c.columns);
    EXPECT_LE(layout.row + layout.height / 2, c.rows);
  }
}

// A graphics screen to shrink, one palette index per byte and 6 bits per colour channel. A new
// frame is all colour 0, thus sky, and indices not set here are black. The tests expect scaled
// values: the sky's 10, 20, 50 become 0x28, 0x51, 0xCB.
struct Picture {
  std::vector<uint8_t> frame = std::vector<uint8_t>(65536, 0);
  uint8_t palette[768] = {};
  Picture() {
    SetColour(0, 10, 20, 50);   // sky
    SetColour(6, 60, 60, 63);   // snow
    SetColour(15, 63, 63, 63);  // the jumper's body
    SetColour(10, 20, 63, 20);  // skis
  }
  void SetColour(int index, uint8_t r, uint8_t g, uint8_t b) {
    palette[3 * index] = r;
    palette[3 * index + 1] = g;
    palette[3 * index + 2] = b;
  }
  // Nothing is clipped: a run past x 319 would go on in the next row.
  void Line(int x0, int y, int length, uint8_t colour) {
    for (int x = x0; x < x0 + length; ++x) frame[y * 320 + x] = colour;
  }
  std::vector<uint32_t> Shrink(int width, int height) const {
    return ShrinkScreen(frame.data(), palette, width, height);
  }
};

// Only the exact value counts, so a colour mixed with its surroundings is not found.
bool Holds(const std::vector<uint32_t>& pixels, uint32_t colour) {
  return std::find(pixels.begin(), pixels.end(), colour) != pixels.end();
}

TEST(TerminalGraphics, EvenAreasKeepTheirColour) {
  Picture picture;
  for (int y = 100; y < 200; ++y) picture.Line(0, y, 320, 6);
  const std::vector<uint32_t> pixels = picture.Shrink(66, 48);
  const uint32_t sky = 0x2851CB, snow = 0xF3F3FF;
  for (int x = 0; x < 66; ++x) {
    EXPECT_EQ(pixels[x], sky) << x;
    EXPECT_EQ(pixels[47 * 66 + x], snow) << x;
  }
}

TEST(TerminalGraphics, TheJumperStaysVisibleInTheSmallestLayout) {
  // The flight pose: a 9-pixel body, a 2-pixel leg, 14-pixel skis, all one pixel wide.
  Picture picture;
  for (int i = 0; i < 9; ++i) picture.frame[(80 - i / 3) * 320 + 150 + i] = 15;
  picture.frame[81 * 320 + 149] = 2;
  picture.Line(144, 82, 14, 10);
  const GraphicsLayout smallest = FitGraphics(kMinGraphicsColumns, kMinGraphicsRows);
  const std::vector<uint32_t> pixels = picture.Shrink(smallest.width, smallest.height);
  // At 40x30 one pixel stands for 8 by about 6.7 screen pixels, so body and skis may compete for
  // the same one and either will do. At 66x48 both must keep their exact colours, which a plain
  // mean would wash out.
  EXPECT_TRUE(Holds(pixels, 0xFFFFFF) || Holds(pixels, 0x51FF51));
  const std::vector<uint32_t> usual = picture.Shrink(66, 48);
  EXPECT_TRUE(Holds(usual, 0xFFFFFF));
  EXPECT_TRUE(Holds(usual, 0x51FF51));
}

TEST(TerminalGraphics, TextureIsAveragedNotSpeckled) {
  // Alternating snow and sky pixels: a fine pattern, not a detail, shows as its mean.
  Picture picture;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) picture.frame[y * 320 + x] = (x + y) % 2 ? 6 : 0;
  }
  // Each colour fills half of the screen, so neither may win as the jumper's few pixels do above.
  for (uint32_t pixel : picture.Shrink(66, 48)) {
    EXPECT_NE(pixel, 0xF3F3FFu);
    EXPECT_NE(pixel, 0x2851CBu);
  }
}

// Writes `text` on the graphics screen as the console does: 8x8 glyphs in 40x25 cells.
void DrawText(Picture& picture, int column, int row, const std::string& text, uint8_t colour) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<uint8_t>(text[i]);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool set = pc::font::kGlyphs8x8[code][y] & (0x80 >> x);
        // Clear pixels are written too, so text stands on colour 0 even over snow. The snow must
        // therefore be painted before the text.
        picture.frame[(row * 8 + y) * 320 + (column + static_cast<int>(i)) * 8 + x] =
            set ? colour : 0;
      }
    }
  }
}

// The row's characters from its first to its last one that is not a half block.
std::u32string RowText(const std::vector<GraphicsCell>& cells, int width, int row) {
  std::u32string text;
  for (int column = 0; column < width; ++column) {
    text += cells[static_cast<size_t>(row) * width + column].character;
  }
  // Half blocks between letters are kept, so a gap inside a caption fails the comparison. A row of
  // half blocks alone gives an empty string.
  const size_t first = text.find_first_not_of(U'\u2580');
  if (first == std::u32string::npos) return {};
  return text.substr(first, text.find_last_not_of(U'\u2580') - first + 1);
}

TEST(TerminalGraphics, TextOnTheGraphicsScreenStaysReadableInItsColours) {
  Picture picture;
  for (int y = 120; y < 200; ++y) picture.Line(0, y, 320, 6);
  DrawText(picture, 14, 2, "Ready...", 15);
  DrawText(picture, 1, 24, "Press a key", 10);
  const GraphicsLayout layout = FitGraphics(80, 25);
  const std::vector<GraphicsCell> cells =
      GraphicsCells(picture.frame.data(), picture.palette, layout);
  ASSERT_EQ(cells.size(), static_cast<size_t>(layout.width * layout.height / 2));
  // The middle of text row 2 is y 20: 20 * 48 / 200 = 4, and two pixels to a cell make it cell row
  // 2.
  const int readyRow = (2 * 8 + 4) * layout.height / 200 / 2;
  EXPECT_EQ(RowText(cells, layout.width, readyRow), U"Ready...");  // letter after letter
  EXPECT_EQ(RowText(cells, layout.width, layout.height / 2 - 1), U"Press a key");
  // The eight letters cover 64 * 66 / 320 = 13 shrunk columns, yet take eight neighbouring cells
  // from column 112 * 66 / 320 = 23 on.
  EXPECT_EQ(
      cells[static_cast<size_t>(readyRow) * layout.width + 14 * 8 * layout.width / 320].character,
      U'R');  // where the text begins on the graphics screen
  for (const GraphicsCell& cell : cells) {
    if (cell.character == U'R') {
      EXPECT_EQ(cell.foreground, 0xFFFFFFu);
      EXPECT_EQ(cell.background, 0x2851CBu);
    }
    if (cell.character == U'P') {
      EXPECT_EQ(cell.foreground, 0x51FF51u);
    }
  }
  // Elsewhere: half blocks of the picture, sky above and snow below.
  const GraphicsCell& sky = cells[0];
  EXPECT_EQ(sky.character, U'\u2580');
  EXPECT_EQ(sky.foreground, 0x2851CBu);
  EXPECT_EQ(cells.back().character, U'\u2580');
  EXPECT_EQ(cells.back().background, 0xF3F3FFu);
}

TEST(TerminalGraphics, CaptionsReadOnceWithNoBlocksOfTheirGlyphsAtEverySize) {
  // The result box of a jump: light letters on the sky, over a picture that has no such colour.
  Picture picture;
  for (int y = 120; y < 200; ++y) picture.Line(0, y, 320, 6);
  DrawText(picture, 27, 4, "Length: 27", 15);
  DrawText(picture, 10, 2, ".0", 15);
  DrawText(picture, 0, 23, "Press a key...", 15);
  // Snow is 0xF3F3FF, not pure white, so white outside a letter can only be left over from a
  // glyph.
  const uint32_t letters = 0xFFFFFF;
  // From the smallest layout to the full 320x240. At 40x15 the 25 text rows share 15 cell rows, so
  // captions come close together and must not overwrite each other.
  for (const auto& [columns, rows] :
       {std::pair{80, 25}, {100, 31}, {172, 46}, {40, 15}, {320, 120}}) {
    SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
    const GraphicsLayout layout = FitGraphics(columns, rows);
    const std::vector<GraphicsCell> cells =
        GraphicsCells(picture.frame.data(), picture.palette, layout);
    std::u32string written;
    for (const GraphicsCell& cell : cells) {
      if (cell.character != U'\u2580' && cell.character != U' ') written += cell.character;
      // The letters' colour shows only in the letters themselves: no block of a glyph beside them.
      if (cell.character == U'\u2580' || cell.character == U' ') {
        EXPECT_NE(cell.foreground, letters);
        EXPECT_NE(cell.background, letters);
      }
    }
    // Cells run row by row, so captions appear in the order of their text rows, not of the
    // DrawText calls. A letter lost or written twice changes the string.
    EXPECT_EQ(written, U".0Length:27Pressakey...");
  }
}

TEST(TerminalGraphics, LinesThatMatchBlockGlyphsStayPicture) {
  // A pole four pixels wide down five text rows: each of its 8x8 cells matches the left half
  // block. It is a part of the picture, not text, and is shrunk with it.
  Picture picture;
  for (int y = 80; y < 120; ++y) picture.Line(160, y, 4, 15);
  const GraphicsLayout layout = FitGraphics(172, 46);
  const std::vector<GraphicsCell> cells =
      GraphicsCells(picture.frame.data(), picture.palette, layout);
  int poleCells = 0;
  for (const GraphicsCell& cell : cells) {
    EXPECT_EQ(cell.character, U'\u2580');
    poleCells += cell.foreground == 0xFFFFFFu || cell.background == 0xFFFFFFu;
  }
  // The pole spans 40 of 200 screen rows, so 40 * 45 / 200 = 9 of the 45 cell rows; one less is
  // allowed for rounding.
  EXPECT_GE(poleCells, 40 * 45 / 200 - 1);  // the pole's full height, in cell rows
}

TEST(TerminalColours, Nearest256KeepsHuesAndGreys) {
  // Entries 16 to 231 are a cube, 16 + 36r + 6g + b, with levels 0, 95, 135, 175, 215 and 255.
  // 0x5F87AF has levels 1, 2 and 3: 16 + 36 + 12 + 3 = 67. 0x002800 is nearer to black (40 away)
  // than to the darkest green (55 away), yet must stay green.
  const struct {
    uint32_t rgb;
    int expected;
  } cases[] = {
      {0x000000, 16},  {0xFFFFFF, 231}, {0xFF0000, 196}, {0x0000FF, 21},  // the cube's corners
      {0x5F87AF, 67},  {0x808080, 244}, {0x121212, 233},                  // entries themselves
      {0x0C3028, 23},  {0x285949, 23},  {0x41A282, 36},                   // hill 0's forest
      {0x10109A, 19},  {0xBAD7FB, 153}, {0xB22028, 124},                  // its sky, snow, flags
      {0xAAAAAA, 248}, {0x8A92A2, 246}, {0xDBE3EB, 254},                  // greys, bluish greys
      {0x002800, 22},  {0x280000, 52},  {0x000028, 17},                   // dark hues stay hues
  };
  for (const auto& c : cases) EXPECT_EQ(Nearest256(c.rgb), c.expected) << std::hex << c.rgb;
  for (int level = 0; level < 256; level += 5) {
    const int index = Nearest256(static_cast<uint32_t>(level) * 0x010101);
    // Greys in the cube have r = g = b, so they lie 36 + 6 + 1 = 43 apart: 16, 59 and so on to
    // 231.
    const bool cubeGrey = index >= 16 && index < 232 && (index - 16) % 43 == 0;
    EXPECT_TRUE(index >= 232 || cubeGrey) << level << " became " << index;
  }
}

TEST(TerminalColours, TrueColourFromColortermOrTerminfo) {
  // Either source is enough. Without terminfo's word, an empty or unknown value counts no more
  // than an unset variable.
  const struct {
    const char* colourTerm;
    bool terminfo;
    ColourDepth expected;
  } cases[] = {
      {"truecolor", false, ColourDepth::TrueColour}, {"24bit", false, ColourDepth::TrueColour},
      {nullptr, true, ColourDepth::TrueColour},      {"", false, ColourDepth::Colours256},
      {nullptr, false, ColourDepth::Colours256},     {"yes", false, ColourDepth::Colours256},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseColourDepth(c.colourTerm, c.terminfo), c.expected)
        << (c.colourTerm ? c.colourTerm : "(unset)") << " " << c.terminfo;
  }
}

TEST(TerminalGraphics, ChangedCellsWritesOnlyWhatDiffers) {
  const GraphicsLayout layout{true, 3, 2, 4, 4};  // 4 columns of 2 cell rows at (3, 2)
  std::vector<GraphicsCell> cells(8, GraphicsCell{U'\u2580', 0x000000, 0x0000FF});
  // Empty at first, so the first call writes every cell. Each call brings it up to date, which is
  // why the same cells then give nothing.
  std::vector<GraphicsCell> shown;
  const std::string first = ChangedCells(layout, cells, shown, ColourDepth::Colours256);
  // Positions are row;column counted from 1, so column 3, row 2 becomes 3;4. The second row needs
  // a new position, but its colours are still in force.
  EXPECT_EQ(first,
            "\x1b[3;4H\x1b[38;5;16;48;5;21m\u2580\u2580\u2580\u2580"
            "\x1b[4;4H\u2580\u2580\u2580\u2580\x1b[0m");
  EXPECT_EQ(ChangedCells(layout, cells, shown, ColourDepth::Colours256), "");
  // Cell 6 is row 1, column 2 of the picture, hence 2 + 1 + 1 = 4 and 3 + 2 + 1 = 6. The changed
  // colour depth alone does not cause the other cells to be written again.
  cells[6] = {U'A', 0xFFFFFF, 0x000000};
  EXPECT_EQ(ChangedCells(layout, cells, shown, ColourDepth::TrueColour),
            "\x1b[4;6H\x1b[38;2;255;255;255;48;2;0;0;0mA\x1b[0m");
}

TEST(TerminalGraphics, CellColoursSetTopAsForegroundAndBottomAsBackground) {
  EXPECT_EQ(CellColours(0xFF0000, 0x0000FF, ColourDepth::TrueColour),
            "\x1b[38;2;255;0;0;48;2;0;0;255m");
  EXPECT_EQ(CellColours(0xFF0000, 0x0000FF, ColourDepth::Colours256), "\x1b[38;5;196;48;5;21m");
}

TEST(TerminalText, TooSmallMessageNamesBothSizesAndFits) {
  const auto lines = TooSmallMessage(60, 20, 80, 25);
  std::string all;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 60u);
    all += line + "\n";
  }
  EXPECT_NE(all.find("80x25"), std::string::npos);
  EXPECT_NE(all.find("60x20"), std::string::npos);
  // Even at ten columns each line must fit, or the message would itself be too wide for the
  // terminal.
  for (const std::string& line : TooSmallMessage(10, 3, 80, 25)) EXPECT_LE(line.size(), 10u);
}

TEST(TerminalKeys, CursesKeysAndCharactersGiveThePcCodes) {
  // Keys without a character carry their scan code in the high byte: up is 72 << 8 = 0x4800. The
  // flag is needed because curses key numbers, such as 258 for KEY_DOWN, are also valid character
  // codes. Characters become page 437 codes, so U+00E4 gives 132, and one the page lacks, like the
  // euro sign, gives nothing.
  const struct {
    bool function;
    uint32_t code;
    std::optional<uint16_t> pc;
  } cases[] = {
      {true, KEY_UP, 72 << 8},
      {true, KEY_DOWN, 80 << 8},
      {true, KEY_LEFT, 75 << 8},
      {true, KEY_RIGHT, 77 << 8},
      {true, KEY_HOME, 71 << 8},
      {true, KEY_END, 79 << 8},
      {true, KEY_DC, 83 << 8},
      {true, static_cast<uint32_t>(KEY_F(10)), 68 << 8},
      {true, KEY_BACKSPACE, 8},
      {true, KEY_ENTER, 13},
      {true, KEY_MOUSE, std::nullopt},
      {false, '\r', 13},
      {false, '\n', 13},
      {false, 127, 8},
      {false, 27, 27},
      {false, 3, kCtrlC},
      {false, 'q', 'q'},
      {false, 0xE4, 132},
      {false, 0xDF, 225},             // ä, ß
      {false, 0x20AC, std::nullopt},  // €
      {false, 1, std::nullopt},
      {false, 0x1A, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PcKeyOfTerminal(c.function, c.code), c.pc) << c.function << " " << c.code;
  }
}

}  // namespace
