// SPDX-License-Identifier: GPL-2.0-or-later
// What every screen of the game writes: points in tenths, rounded numbers, text at a place,
// right-aligned fields, the bottom line, and the short beep.
#include "state/screen_writing.h"

#include <cmath>
#include <string>

#include "pc/console.h"
#include "pc/delay.h"
#include "pc/speaker.h"

namespace shell {

namespace console = pc::console;

// Builds score text and writes text, numbers, padding and the bottom row through the console,
// whose cursor and colours carry over from one call to the next.
std::string FormatTenths(long tenths) {
  const bool negative = tenths < 0;
  // Negating as unsigned keeps the lowest long defined, where -tenths would overflow; -74 gives
  // 74.
  const unsigned long magnitude =
      negative ? 0UL - static_cast<unsigned long>(tenths) : static_cast<unsigned long>(tenths);
  std::string text = negative ? "-" : "";
  // Below 10 there is no whole part, so 5 becomes ".5" and -5 becomes "-.5".
  if (magnitude >= 10) text += std::to_string(magnitude / 10);
  text += '.';
  text += static_cast<char>('0' + magnitude % 10);
  return text;
}

long RoundHalfAway(double x) { return static_cast<long>(std::round(x)); }

void WriteLine(std::string_view text) {
  console::Write(text);
  console::LineEnd();
}

void WriteAt(int column, int row, std::string_view text) {
  console::CursorTo(column, row);
  console::Write(text);
}

void WriteNumber(long value, int width) { console::Write(value, width); }

void WriteRightAligned(std::string_view text, int width) {
  // Compared as signed, so a zero or negative width adds no blanks, and the subtraction below
  // cannot wrap.
  if (static_cast<int>(text.size()) < width) {
    console::Write(std::string(width - text.size(), ' '));
  }
  console::Write(text);
}

void PaintBottomRow(int background) {
  console::TextBackground(background);
  // Text and background now share a colour, so a caller must set its own text colour before
  // writing, as PaintBottomLine does.
  console::TextColour(background);
  console::CursorTo(1, 25);
  console::Write(std::string(79, ' '));
  console::CursorTo(1, 25);
}

void PaintBottomLine(int hintColour, std::string_view hint) {
  PaintBottomRow(7);
  console::TextColour(hintColour);
  console::Write(hint);
}

void ShortBeep() {
  pc::speaker::ToneOn(2000);
  pc::delay::Wait(15);
  pc::speaker::ToneOff();
}

}  // namespace shell
