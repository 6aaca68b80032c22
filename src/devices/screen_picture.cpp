// SPDX-License-Identifier: GPL-2.0-or-later
// The window's picture of the emulated screen, drawn in plain memory so that it is the same
// whatever shows it (window, screenshot, tests).
#include "devices/screen_picture.h"

#include <algorithm>

#include "pc/font.h"
#include "pc/vga.h"

namespace devices::picture {

namespace {

// Draws the emulated text or graphics screen into 32-bit pixel buffers and works out where and how
// that picture lands in a window. A ScreenCopy keeps the last presented state, and its View can be
// handed to the drawing functions. The drawn pixels then pass through a Scaler, whose SetUp must
// run before Covering or Paint, as both read the tables it builds. Blinking is worked out from the
// time alone, in whole frames counted here, and reaches the drawing code as a BlinkPhase.
int64_t FrameNumber(int64_t microseconds) { return microseconds / pc::kFrameMicros; }

// The phase is on for the first `frames` frames and off for the next: with 8, frames 0 to 7 are
// on, 8 to 15 off, and 16 is on again.
bool PhaseOn(int64_t microseconds, int64_t frames) {
  return (FrameNumber(microseconds) / frames) % 2 == 0;
}

// Adding one before multiplying makes the result lie strictly later, even on a boundary: at frame
// 8 with a period of 8 it gives frame 16, not 8 again.
int64_t NextTurn(int64_t microseconds, int64_t frames) {
  const int64_t turn = (FrameNumber(microseconds) / frames + 1) * frames;
  return turn * pc::kFrameMicros;
}

void DrawCell(const pc::TextCell& cell, BlinkPhase phase, bool cursorHere, uint32_t* topLeft) {
  // The low four bits choose the foreground, bits 4 to 6 the background, and bit 7 makes the cell
  // blink. So 0x9E is blinking colour 14 on colour 1.
  const uint32_t foreground = kPcColours[cell.attribute & 0x0F];
  const uint32_t background = kPcColours[(cell.attribute >> 4) & 0x07];
  const bool hidden = (cell.attribute & 0x80) != 0 && !phase.textOn;
  const uint8_t* glyph = pc::font::kGlyphs8x16[cell.character];
  for (int line = 0; line < kGlyphHeight; ++line) {
    uint8_t bits = hidden ? 0 : glyph[line];
    // This comes after the hiding, so the cursor still shows in the foreground colour while a
    // blinking character is in its off phase.
    if (cursorHere && phase.cursorOn && line >= kCursorTopLine) bits = 0xFF;
    uint32_t* out = topLeft + line * kTextWidth;
    for (int x = 0; x < kGlyphWidth; ++x) out[x] = (bits & (0x80 >> x)) ? foreground : background;
  }
}

bool CursorHere(const pc::DisplayState& display, int row, int column) {
  return display.cursorVisible && display.cursorRow == row && display.cursorColumn == column;
}

}  // namespace

// A null pointer leaves the earlier copy of that part in place. The frame buffer is copied in
// graphics mode only, so after a text screen it still holds the last graphics picture.
void ScreenCopy::Take(const pc::DisplayState& display) {
  graphicsMode = display.graphicsMode;
  if (display.cells != nullptr) std::copy_n(display.cells, cells.size(), cells.begin());
  cursorColumn = display.cursorColumn;
  cursorRow = display.cursorRow;
  cursorVisible = display.cursorVisible;
  if (graphicsMode && display.frameBuffer != nullptr) {
    std::copy_n(display.frameBuffer, pc::vga::kVisibleBytes, frameBuffer.begin());
  }
  if (display.palette != nullptr) std::copy_n(display.palette, palette.size(), palette.begin());
}

// The view borrows this copy's own storage: it must not outlive the copy, and a later Take changes
// what it shows.
pc::DisplayState ScreenCopy::View() const {
  pc::DisplayState view;
  view.graphicsMode = graphicsMode;
  view.cells = cells.data();
  view.cursorColumn = cursorColumn;
  view.cursorRow = cursorRow;
  view.cursorVisible = cursorVisible;
  view.frameBuffer = frameBuffer.data();
  view.palette = palette.data();
  return view;
}

// Entries are three bytes each, red first. A component of 42 becomes 168 | 2 = 170, which is 0xAA.
uint32_t PaletteColour(const uint8_t* palette, uint8_t index) {
  const uint8_t* entry = palette + 3 * index;
  return uint32_t{Scale6To8(entry[0])} << 16 | uint32_t{Scale6To8(entry[1])} << 8 |
         Scale6To8(entry[2]);
}

Colours PaletteColours(const uint8_t* palette) {
  Colours colours;
  for (int i = 0; i < 256; ++i) colours[i] = PaletteColour(palette, static_cast<uint8_t>(i));
  return colours;
}

bool CursorPhaseOn(int64_t microseconds) { return PhaseOn(microseconds, kCursorBlinkFrames); }
bool TextBlinkPhaseOn(int64_t microseconds) { return PhaseOn(microseconds, kTextBlinkFrames); }

int64_t NextBlinkTurn(int64_t microseconds) {
  return std::min(NextTurn(microseconds, kCursorBlinkFrames),
                  NextTurn(microseconds, kTextBlinkFrames));
}

// A visible cursor is enough by itself, so the cells are searched only when it is hidden.
bool TextScreenBlinks(const pc::DisplayState& display) {
  if (display.graphicsMode || display.cells == nullptr) return false;
  if (display.cursorVisible) return true;
  const pc::TextCell* end = display.cells + kTextColumns * kTextRows;
  return std::any_of(display.cells, end, [](const pc::TextCell& c) { return c.attribute & 0x80; });
}

void DrawTextCell(const pc::DisplayState& display, BlinkPhase phase, int row, int column,
                  uint32_t* pixels) {
  // The cell's top left pixel: row 2, column 3 starts at 2 * 16 * 640 + 3 * 8 = 20504.
  DrawCell(display.cells[row * kTextColumns + column], phase, CursorHere(display, row, column),
           pixels + row * kGlyphHeight * kTextWidth + column * kGlyphWidth);
}

void DrawTextScreen(const pc::DisplayState& display, BlinkPhase phase, uint32_t* pixels) {
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      DrawTextCell(display, phase, row, column, pixels);
    }
  }
}

bool CellChanged(const pc::DisplayState& before, BlinkPhase beforePhase,
                 const pc::DisplayState& now, BlinkPhase nowPhase, int row, int column) {
  const pc::TextCell& a = before.cells[row * kTextColumns + column];
  const pc::TextCell& b = now.cells[row * kTextColumns + column];
  if (a.character != b.character || a.attribute != b.attribute) return true;
  // The attributes are equal by now, so testing one cell's blink bit covers both.
  if ((b.attribute & 0x80) != 0 && beforePhase.textOn != nowPhase.textOn) return true;
  // The cursor is compared as drawn, so one that moves during its off phase changes no cell.
  const bool cursorBefore = CursorHere(before, row, column) && beforePhase.cursorOn;
  const bool cursorNow = CursorHere(now, row, column) && nowPhase.cursorOn;
  return cursorBefore != cursorNow;
}

int SourceOf(int targetOffset, int sourceSize, int targetSize) {
  // The doubling puts the half-pixel centre in whole numbers. From 320 to 640, offsets 0 and 1
  // give source 0 and offset 2 gives 5 * 320 / 1280 = 1. The product is 64-bit, and `targetSize`
  // must not be zero.
  return static_cast<int>((2 * int64_t{targetOffset} + 1) * sourceSize / (2 * int64_t{targetSize}));
}

void Scaler::SetUp(int sourceWidth, int sourceHeight, Rect target) {
  sourceWidth_ = sourceWidth;
  target_ = target;
  columnSource_.resize(static_cast<size_t>(std::max(target.width, 0)));
  rowSource_.resize(static_cast<size_t>(std::max(target.height, 0)));
  for (int d = 0; d < target.width; ++d) columnSource_[d] = SourceOf(d, sourceWidth, target.width);
  for (int d = 0; d < target.height; ++d) rowSource_[d] = SourceOf(d, sourceHeight, target.height);
}

// With 320 columns shown 640 wide from x = 100, source columns 10 and 11 cover offsets 20 to 23,
// so the result starts at 120 and is 4 wide. When shrinking, a source pixel that no target pixel
// shows gives an empty run.
Rect Scaler::Covering(int x0, int y0, int x1, int y1) const {
  // The source index grows with the target offset, so each range is one run.
  const auto run = [](const std::vector<int>& map, int from, int to, int& start, int& length) {
    const auto first = std::lower_bound(map.begin(), map.end(), from);
    const auto last = std::lower_bound(first, map.end(), to);
    start = static_cast<int>(first - map.begin());
    length = static_cast<int>(last - first);
  };
  Rect r;
  run(columnSource_, x0, x1, r.x, r.width);
  run(rowSource_, y0, y1, r.y, r.height);
  r.x += target_.x;
  r.y += target_.y;
  return r;
}

void Scaler::Paint(const uint32_t* source, Rect region, uint32_t* window, int pitch) const {
  const int left = region.x - target_.x;
  // No source row is -1, so the first row is always looked up and `previous` is set before
  // anything is copied from it.
  int previousSourceRow = -1;
  const uint32_t* previous = nullptr;
  for (int y = region.y; y < region.y + region.height; ++y) {
    uint32_t* out = window + static_cast<size_t>(y) * pitch + region.x;
    const int sourceRow = rowSource_[y - target_.y];
    if (sourceRow == previousSourceRow) {
      std::copy_n(previous, region.width, out);  // rows that repeat a source row are copies
    } else {
      const uint32_t* in = source + static_cast<size_t>(sourceRow) * sourceWidth_;
      for (int x = 0; x < region.width; ++x) out[x] = in[columnSource_[left + x]];
    }
    previousSourceRow = sourceRow;
    previous = out;
  }
}

void DrawGraphicsRows(const uint8_t* frameBuffer, const Colours& colours, int firstRow, int endRow,
                      uint32_t* pixels) {
  // One index serves both buffers, so the chosen rows land at their usual place and the other
  // pixels stay untouched.
  for (int i = firstRow * pc::vga::kScreenWidth; i < endRow * pc::vga::kScreenWidth; ++i) {
    pixels[i] = colours[frameBuffer[i]];
  }
}

void DrawGraphicsScreen(const uint8_t* frameBuffer, const uint8_t* palette, uint32_t* pixels) {
  DrawGraphicsRows(frameBuffer, PaletteColours(palette), 0, pc::vga::kScreenHeight, pixels);
}

namespace {

// The 4:3 rectangle `width` wide (at least 4, a multiple of 4), centred in the window.
Rect Centred(int windowWidth, int windowHeight, int width) {
  width = std::max(width, 4);
  // A multiple of 4 makes the height a whole number: 1366 becomes 1364 by 1023.
  width -= width % 4;
  const int height = width * 3 / 4;
  return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

}  // namespace

Rect FitScreen(int windowWidth, int windowHeight, int sourceWidth) {
  int width = std::min(windowWidth, windowHeight * 4 / 3);
  // In a 1920x1080 window the width is first 1440; for a 640-wide source it drops to 1280, giving
  // 1280x960 at (320, 60). A width below the source's stays unrounded.
  if (width >= sourceWidth) width -= width % sourceWidth;
  return Centred(windowWidth, windowHeight, width);
}

Rect FillScreen(int screenWidth, int screenHeight) {
  return Centred(screenWidth, screenHeight, std::min(screenWidth, screenHeight * 4 / 3));
}

}  // namespace devices::picture
