// SPDX-License-Identifier: GPL-2.0-or-later
// The screen as text: rows of the 80x25 text screen, the characters recognised on the 320x200
// graphics screen, and the screen log's snapshot blocks, all in UTF-8.
#pragma once
#include <string>
#include <vector>

#include "pc/device.h"

namespace devices::text {

// Row 0..24 of the text screen in UTF-8, all 80 cells.
std::string TextRowUtf8(const pc::TextCell* cells, int row);
std::string TrimRight(std::string text);
// The code page 437 code shown in the 8x8 cell (column 0..39, row 0..24) of the graphics
// screen. A cell matches a glyph when its pixels split exactly into the glyph's pixels in one
// colour and the others in a second colour; uniform cells and cells that match nothing read as
// blanks. When both ways of splitting match, the one whose background is colour 0 wins, then
// the lower code.
uint8_t RecognisedCell(const uint8_t* frameBuffer, int column, int row);
// The 25 rows the screen shows, every cell included: 80 columns in text, 40 in graphics.
std::vector<std::string> ScreenRows(const pc::DisplayState& display);
// "=== N text" or "=== N graphics", then the 25 rows, each line ending in "\n".
std::string SnapshotBlock(int number, const pc::DisplayState& display);
// The final text screen for standard output: its non-blank rows.
std::string FinalTextScreen(const pc::TextCell* cells);

}  // namespace devices::text
