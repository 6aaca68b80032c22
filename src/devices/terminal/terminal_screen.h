// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal's picture of the emulated screen, made without curses: code page 437 as
// printable Unicode, and the 320x200 screen shrunk to half-block cells (two pixels, one above
// the other, per character) with its captions as letters, painted in the colours of
// terminal_colours.h.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "devices/terminal/terminal_colours.h"
#include "pc/console.h"

namespace devices::terminal {

using pc::console::kTextColumns;
using pc::console::kTextRows;
// Below this the graphics screen is too small for the jumper to be seen.
inline constexpr int kMinGraphicsColumns = 40;
inline constexpr int kMinGraphicsRows = 15;

// The Unicode character, and its UTF-8 text, that show code page 437 code `code`; never a
// control character.
char32_t CellCharacter(uint8_t code);
std::string CellText(uint8_t code);
std::string Utf8(char32_t character);

// The part of the terminal that shows the 320x200 screen: `width` columns of `height`
// half-block pixel rows (two per character row), 4:3 as the monitor showed it, centred.
struct GraphicsLayout {
  bool fits = false;
  int column = 0, row = 0;    // top-left character cell, 0-based
  int width = 0, height = 0;  // in pixels; height is even
};
GraphicsLayout FitGraphics(int terminalColumns, int terminalRows);

// The 320x200 screen shrunk to `width` x `height` pixels (0xRRGGBB). Each pixel is the mean of
// the block it covers, unless a thin detail of strong contrast (the jumper, a line, a letter)
// crosses the block: then the detail is shown, so that it does not vanish in the average.
std::vector<uint32_t> ShrinkScreen(const uint8_t* frameBuffer, const uint8_t* palette, int width,
                                   int height);

// One character cell of the terminal's graphics screen: normally the upper half block with the
// upper pixel as foreground and the lower as background. Where the graphics screen shows text
// in the 8x8 font (the jump's captions: runs of glyphs with a letter or a digit, for lines of
// the picture may match a block glyph), the picture shows the text's background, no blocks of
// its glyphs, and the text is written once, letter after letter, on the cell row through its
// middle from where it begins: readable however small or large the picture is.
struct GraphicsCell {
  char32_t character = U'\u2580';
  uint32_t foreground = 0, background = 0;
  bool operator==(const GraphicsCell&) const = default;
};
// Row by row, layout.width cells on each of layout.height / 2 rows.
std::vector<GraphicsCell> GraphicsCells(const uint8_t* frameBuffer, const uint8_t* palette,
                                        const GraphicsLayout& layout);

// The escape sequence that puts the cursor on a (0-based) cell.
std::string MoveTo(int row, int column);
// Plain colours, the cursor home, the whole terminal blank: what leaves the picture behind.
inline constexpr char kClearTerminal[] = "\x1b[0m\x1b[H\x1b[2J";
// The escape sequences and characters that bring the terminal's picture from `shown` (what it
// shows; empty when the picture is not there yet) to `cells`, only the cells that differ.
// `shown` becomes `cells`.
std::string ChangedCells(const GraphicsLayout& layout, const std::vector<GraphicsCell>& cells,
                         std::vector<GraphicsCell>& shown, ColourDepth depth);

// The lines that tell the player the terminal is too small (each at most `columns` wide).
std::vector<std::string> TooSmallMessage(int columns, int rows, int neededColumns, int neededRows);

}  // namespace devices::terminal
