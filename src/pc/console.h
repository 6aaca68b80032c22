// SPDX-License-Identifier: GPL-2.0-or-later
// The PC's 80x25 colour text console: windows, colours, cursor, writing, line input and
// read-back of the screen. While the graphics screen is up and console output has been switched
// to the BIOS path, the same calls draw 8x8 glyphs on the graphics screen (40x25 cells).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace pc::console {

// The text screen's cells, and the 8x8 cells console output has on the graphics screen.
inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kGraphicsColumns = 40;
inline constexpr int kGraphicsRows = 25;

// Back to 80x25 colour text: whole-screen window, the start-up colours (light grey on black),
// screen cleared, cursor at (1, 1), output to the text screen again.
void TextMode();

// Corners are absolute, 1-based and inclusive. Invalid corners are ignored, as on the PC.
void Window(int x1, int y1, int x2, int y2);
// Fills the window with blanks in the current background colour; cursor to (1, 1).
void ClearScreen();
// 1-based and relative to the window (in graphics output: a 40x25 cell).
void CursorTo(int column, int row);
int CursorColumn();
int CursorRow();

// 0..15; 16..31 is the same colour blinking. Background 0..7 (higher values keep the low 3 bits).
void TextColour(int colour);
void TextBackground(int colour);
int CurrentTextColour();  // 0..31
int CurrentBackground();  // 0..7

// Text at the cursor in the current colours; the cursor moves on. Writing past the window's
// right edge continues on its next row; a line end on its last row scrolls the window up.
void Write(std::string_view text);
void Write(char c);
// Right-aligned in `width` characters (0 = just the digits, "-" when negative).
void Write(long value, int width = 0);
void LineEnd();

// Reads one line typed at the keyboard (at most 255 characters), echoing it at the cursor in
// the current colours; Backspace edits, Enter ends the line (the cursor then moves to the next
// row as on the PC). The line end is not part of the result.
std::string ReadLine();

// Read-back of the physical 80x25 text screen; row 0..24, column 0..79 (0-based).
uint8_t ScreenChar(int row, int column);
uint8_t ScreenAttribute(int row, int column);

// Switches console output between the text screen (true, the default) and the BIOS path that
// draws on the graphics screen while it is up (false). TextMode switches back to true.
void SetDirectVideo(bool direct);

}  // namespace pc::console
