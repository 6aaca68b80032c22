// SPDX-License-Identifier: GPL-2.0-or-later
// What every screen of the game writes: points in tenths, rounded numbers, text at a place,
// right-aligned fields, the bottom line, and the short beep.
#pragma once
#include <string>
#include <string_view>

namespace shell {

// 905 -> "90.5", 5 -> ".5", 0 -> ".0", -74 -> "-7.4".
std::string FormatTenths(long tenths);
// Round(x): nearest integer, halves away from zero.
long RoundHalfAway(double x);

// The text and a line end.
void WriteLine(std::string_view text);
void WriteAt(int column, int row, std::string_view text);
// Numbers go through here: the console's Write also takes a single character, which a small
// integer type would pick.
void WriteNumber(long value, int width = 0);
// `text` right-aligned in `width` characters; longer text stays whole.
void WriteRightAligned(std::string_view text, int width);

// Row 25 blank in `background` (79 cells, so the last cell never scrolls the screen), the
// cursor at its start.
void PaintBottomRow(int background);
// Row 25 painted light grey, then the hint written from its start in `hintColour`.
void PaintBottomLine(int hintColour, std::string_view hint);

// Speaker at 2000 Hz for 15 ms.
void ShortBeep();

}  // namespace shell
