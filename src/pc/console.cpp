// SPDX-License-Identifier: GPL-2.0-or-later
// The 80x25 text console with Crt-style windows, colours, wrapping and scrolling, line input
// and read-back; with direct video off during graphics, output becomes 8x8 glyphs on the
// 320x200 screen.
#include "pc/console.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "pc/font.h"
#include "pc/graph.h"
#include "pc/keyboard.h"
#include "pc/private/keyboard_internal.h"
#include "pc/private/machine_state.h"
#include "pc/vga.h"

namespace pc::console {

namespace {

using detail::ConsoleOnGraphics;
using detail::TheMachine;

// Further characters are dropped by ReadLine without an echo; Backspace and Enter still work on a
// full line.
constexpr size_t kMaxLineLength = 255;

detail::ConsoleState& State() { return TheMachine().console; }

// Cells counted from 0, with right and bottom included, so the width is right - left + 1.
struct Area {
  int left, top, right, bottom;
};

// The window as the output path sees it: the graphics screen has only 40x25 cells.
Area OutputWindow() {
  // The stored window is never changed here, so its full size returns with text output. On
  // graphics, columns 0 to 79 become 0 to 39, and a window from 50 to 70 shrinks to column 39
  // alone.
  const detail::ConsoleState& s = State();
  if (!ConsoleOnGraphics()) return {s.left, s.top, s.right, s.bottom};
  return {std::min(s.left, detail::kGraphicsColumns - 1),
          std::min(s.top, detail::kGraphicsRows - 1),
          std::min(s.right, detail::kGraphicsColumns - 1),
          std::min(s.bottom, detail::kGraphicsRows - 1)};
}

// The attribute byte holds the foreground in bits 0 to 3, the background in bits 4 to 6 and
// blinking in bit 7.
uint8_t Foreground() { return State().attribute & 0x0F; }
uint8_t Background() { return (State().attribute >> 4) & 0x07; }

// There is no bounds check: the cell must lie on the 40x25 grid. Column 2 of row 1 starts at byte
// 8 * 320 + 16 = 2576. The highest bit is the leftmost pixel, and clear bits paint the background
// over the picture.
void DrawGlyph(int column, int row, uint8_t code) {
  uint8_t* frame = vga::FrameBuffer();
  uint8_t fg = Foreground(), bg = Background();
  for (int y = 0; y < 8; ++y) {
    uint8_t bits = font::kGlyphs8x8[code][y];
    uint8_t* line = frame + (row * 8 + y) * vga::kScreenWidth + column * 8;
    for (int x = 0; x < 8; ++x) line[x] = (bits & (0x80 >> x)) ? fg : bg;
  }
}

// On graphics the text cells stay untouched, so ScreenChar and ScreenAttribute do not see what is
// drawn there.
void PutCell(int x, int y, uint8_t code) {
  if (ConsoleOnGraphics()) {
    DrawGlyph(x, y, code);
    return;
  }
  TheMachine().cells[y * detail::kTextColumns + x] = {code, State().attribute};
  detail::TextChanged();
}

// The blanks take the current attribute, so a background set beforehand colours the cleared area.
void FillCells(const Area& area) {
  for (int y = area.top; y <= area.bottom; ++y)
    for (int x = area.left; x <= area.right; ++x) PutCell(x, y, ' ');
}

// Going from the top down, each row is read before it is overwritten. The bottom row keeps its old
// text until ScrollWindowUp blanks it.
void ScrollTextUp(const Area& w) {
  auto& cells = TheMachine().cells;
  for (int y = w.top; y < w.bottom; ++y)
    for (int x = w.left; x <= w.right; ++x)
      cells[y * detail::kTextColumns + x] = cells[(y + 1) * detail::kTextColumns + x];
}

void ScrollGraphicsUp(const Area& w) {
  uint8_t* frame = vga::FrameBuffer();
  int width = (w.right - w.left + 1) * 8;
  for (int y = w.top * 8; y < w.bottom * 8; ++y)
    std::memmove(frame + y * vga::kScreenWidth + w.left * 8,
                 frame + (y + 8) * vga::kScreenWidth + w.left * 8, width);
}

void ScrollWindowUp() {
  Area w = OutputWindow();
  if (ConsoleOnGraphics())
    ScrollGraphicsUp(w);
  else
    ScrollTextUp(w);
  FillCells({w.left, w.bottom, w.right, w.bottom});
  // EraseEcho compares this count with an earlier one to learn how far a character has moved up.
  ++State().scrolls;
}

void NextRow() {
  detail::ConsoleState& s = State();
  if (s.cursorY < OutputWindow().bottom)
    ++s.cursorY;
  else
    ScrollWindowUp();
  detail::TextChanged();
}

void CarriageReturn() {
  State().cursorX = OutputWindow().left;
  detail::TextChanged();
}

// Every code is a glyph, control codes included: a name read from a file can hold any byte,
// and none of them may move the cursor or clear the screen.
void WriteCharacter(uint8_t code) {
  detail::ConsoleState& s = State();
  Area w = OutputWindow();  // a text-screen cursor may lie beyond the 40x25 graphics cells
  s.cursorX = std::min(s.cursorX, w.right);
  s.cursorY = std::min(s.cursorY, w.bottom);
  PutCell(s.cursorX, s.cursorY, code);
  // The wrap happens at once, not at the next character, so filling the bottom right cell already
  // scrolls the window.
  if (++s.cursorX > OutputWindow().right) {
    s.cursorX = OutputWindow().left;
    NextRow();
  }
  detail::TextChanged();
}

struct EchoPosition {
  int x, y;
  uint64_t scrolls;
};

// Backspace in line input: the last echoed character is blanked where it now stands.
void EraseEcho(const EchoPosition& echo) {
  detail::ConsoleState& s = State();
  // A character echoed on row 24 at count 3 stands on row 22 when the count is 5. One that has
  // left the window is not blanked; the cursor then goes to the top row.
  int y = echo.y - static_cast<int>(s.scrolls - echo.scrolls);
  Area w = OutputWindow();
  s.cursorX = echo.x;
  s.cursorY = std::max(y, w.top);
  if (y >= w.top) PutCell(s.cursorX, s.cursorY, ' ');
  detail::TextChanged();
}

}  // namespace

void TextMode() {
  if (graph::GraphicsActive()) graph::CloseGraph();
  // The reset comes before the clearing, so that ClearScreen works with the starting window and
  // colours.
  TheMachine().console = detail::ConsoleState{};
  ClearScreen();
}

void Window(int x1, int y1, int x2, int y2) {
  // A bad request changes nothing, not even the cursor. Corners count from 1: (10, 5, 70, 20) is
  // stored as 9, 4, 69, 19.
  if (x1 < 1 || y1 < 1 || x1 > x2 || y1 > y2 || x2 > detail::kTextColumns || y2 > detail::kTextRows)
    return;
  detail::ConsoleState& s = State();
  s.left = x1 - 1;
  s.top = y1 - 1;
  s.right = x2 - 1;
  s.bottom = y2 - 1;
  s.cursorX = s.left;
  s.cursorY = s.top;
  detail::TextChanged();
}

void ClearScreen() {
  Area w = OutputWindow();
  FillCells(w);
  State().cursorX = w.left;
  State().cursorY = w.top;
  detail::TextChanged();
}

// The position counts from 1 within the window and is ignored outside it: with left at 9, column 3
// is screen column 11.
void CursorTo(int column, int row) {
  Area w = OutputWindow();
  int x = w.left + column - 1, y = w.top + row - 1;
  if (column < 1 || row < 1 || x > w.right || y > w.bottom) return;
  State().cursorX = x;
  State().cursorY = y;
  detail::TextChanged();
}

int CursorColumn() { return State().cursorX - OutputWindow().left + 1; }
int CursorRow() { return State().cursorY - OutputWindow().top + 1; }

void TextColour(int colour) {
  uint8_t& attribute = State().attribute;
  uint8_t blink = (colour & 0x10) ? 0x80 : 0;
  // Bit 4 of the colour asks for blinking and moves to bit 7: attribute 0x17 with colour 0x1E
  // gives 0x9E, the background kept.
  attribute = static_cast<uint8_t>((attribute & 0x70) | (colour & 0x0F) | blink);
}

void TextBackground(int colour) {
  uint8_t& attribute = State().attribute;
  // Only three bits fit, so colour 9 becomes 1; foreground and blinking stay.
  attribute = static_cast<uint8_t>((attribute & 0x8F) | ((colour & 0x07) << 4));
}

int CurrentTextColour() {
  uint8_t attribute = State().attribute;
  return (attribute & 0x0F) | ((attribute & 0x80) ? 0x10 : 0);
}

int CurrentBackground() { return (State().attribute >> 4) & 0x07; }

void Write(std::string_view text) {
  for (char c : text) WriteCharacter(static_cast<uint8_t>(c));
}

void Write(char c) { WriteCharacter(static_cast<uint8_t>(c)); }

void Write(long value, int width) {
  std::string digits = std::to_string(value);
  // Compared as int, so a negative width adds no padding. A number wider than the field is written
  // in full.
  if (static_cast<int>(digits.size()) < width)
    digits.insert(0, static_cast<size_t>(width) - digits.size(), ' ');
  Write(digits);
}

void LineEnd() {
  CarriageReturn();
  NextRow();
}

std::string ReadLine() {
  std::string line;
  std::vector<EchoPosition> echoes;
  detail::DropHalfReadKey();
  detail::AnnounceWait(true);
  for (;;) {
    uint8_t key = detail::ReadKeyUnannounced();
    if (key == 0) {
      detail::ReadKeyUnannounced();  // the extended key's scan code: not part of a line
    } else if (key == keycode::kEnter) {
      break;
    } else if (key == keycode::kBackspace) {
      if (line.empty()) continue;
      line.pop_back();
      EraseEcho(echoes.back());
      echoes.pop_back();
    } else if (key >= 32 && line.size() < kMaxLineLength) {
      // Taken before the character is written, since writing may wrap or scroll. `echoes` and
      // `line` grow and shrink together, which keeps echoes.back() valid for Backspace.
      echoes.push_back({State().cursorX, State().cursorY, State().scrolls});
      line.push_back(static_cast<char>(key));
      WriteCharacter(key);
    }
  }
  detail::EndWait();
  LineEnd();
  return line;
}

// Row and column count from 0 over the whole text screen, not from 1 within the window as in
// CursorTo.
uint8_t ScreenChar(int row, int column) {
  if (row < 0 || row >= detail::kTextRows || column < 0 || column >= detail::kTextColumns)
    return ' ';
  return TheMachine().cells[row * detail::kTextColumns + column].character;
}

uint8_t ScreenAttribute(int row, int column) {
  if (row < 0 || row >= detail::kTextRows || column < 0 || column >= detail::kTextColumns)
    return detail::kStartAttribute;
  return TheMachine().cells[row * detail::kTextColumns + column].attribute;
}

void SetDirectVideo(bool direct) { State().directVideo = direct; }

}  // namespace pc::console
