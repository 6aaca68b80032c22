// The window's picture of the emulated screen, drawn in plain memory so that it is the same
// whatever shows it (window, screenshot, tests).
#include "platform/sdl_screen.h"

#include <algorithm>

#include "platform/font.h"
#include "platform/vga.h"

namespace platform::screen {

namespace {

// Converts text cells or palette-indexed pixels to 32-bit colours in a buffer the caller supplies,
// and works out blinking and window fitting from plain numbers. Blink phases depend on the time
// passed in alone, so equal times give equal pictures. ScreenCopy holds its own copy of a display,
// and its View hands that copy to the drawing functions in the form the device receives.
constexpr int64_t kFrameMicroseconds = 1000000 / kFramesPerSecond;

int64_t FrameNumber(int64_t microseconds) { return microseconds / kFrameMicroseconds; }

// With a period of 16 frames, frames 0 to 15 are on and 16 to 31 off.
bool PhaseOn(int64_t microseconds, int64_t frames) {
  return (FrameNumber(microseconds) / frames) % 2 == 0;
}

// The result lies after the given time even when that time is itself a turn: with a period of 16,
// frame 20 gives frame 32, and so does frame 16.
int64_t NextTurn(int64_t microseconds, int64_t frames) {
  const int64_t turn = (FrameNumber(microseconds) / frames + 1) * frames;
  return turn * kFrameMicroseconds;
}

void DrawCell(const TextCell& cell, BlinkPhase phase, bool cursorHere, uint32_t* topLeft) {
  // The attribute packs foreground in bits 0-3, background in bits 4-6 and blinking in bit 7: 0x9E
  // is colour 14 on colour 1, blinking.
  const uint32_t foreground = kPcColours[cell.attribute & 0x0F];
  const uint32_t background = kPcColours[(cell.attribute >> 4) & 0x07];
  const bool hidden = (cell.attribute & 0x80) != 0 && !phase.textOn;
  const uint8_t* glyph = font::kGlyphs8x16[cell.character];
  for (int line = 0; line < kGlyphHeight; ++line) {
    uint8_t bits = hidden ? 0 : glyph[line];
    // Comes after the blink test, so the cursor shows even over a character that is hidden at the
    // moment.
    if (cursorHere && phase.cursorOn && line >= kCursorTopLine) bits = 0xFF;
    uint32_t* out = topLeft + line * kTextWidth;
    for (int x = 0; x < kGlyphWidth; ++x) out[x] = (bits & (0x80 >> x)) ? foreground : background;
  }
}

}  // namespace

void ScreenCopy::Take(const DisplayState& display) {
  graphicsMode = display.graphicsMode;
  // A null pointer leaves the earlier copy in place.
  if (display.cells != nullptr) std::copy_n(display.cells, cells.size(), cells.begin());
  cursorColumn = display.cursorColumn;
  cursorRow = display.cursorRow;
  cursorVisible = display.cursorVisible;
  if (graphicsMode && display.frameBuffer != nullptr) {
    std::copy_n(display.frameBuffer, vga::kVisibleBytes, frameBuffer.begin());
  }
  if (display.palette != nullptr) std::copy_n(display.palette, palette.size(), palette.begin());
}

// The pointers lead into this object: they must not outlive it, and the next Take changes what
// they show.
DisplayState ScreenCopy::View() const {
  DisplayState view;
  view.graphicsMode = graphicsMode;
  view.cells = cells.data();
  view.cursorColumn = cursorColumn;
  view.cursorRow = cursorRow;
  view.cursorVisible = cursorVisible;
  view.frameBuffer = frameBuffer.data();
  view.palette = palette.data();
  return view;
}

uint32_t PaletteColour(const uint8_t* palette, uint8_t index) {
  const uint8_t* entry = palette + 3 * index;
  return uint32_t{Scale6To8(entry[0])} << 16 | uint32_t{Scale6To8(entry[1])} << 8 |
         Scale6To8(entry[2]);
}

bool CursorPhaseOn(int64_t microseconds) { return PhaseOn(microseconds, kCursorBlinkFrames); }
bool TextBlinkPhaseOn(int64_t microseconds) { return PhaseOn(microseconds, kTextBlinkFrames); }

int64_t NextBlinkTurn(int64_t microseconds) {
  return std::min(NextTurn(microseconds, kCursorBlinkFrames),
                  NextTurn(microseconds, kTextBlinkFrames));
}

bool TextScreenBlinks(const DisplayState& display) {
  if (display.graphicsMode || display.cells == nullptr) return false;
  if (display.cursorVisible) return true;
  const TextCell* end = display.cells + kTextColumns * kTextRows;
  return std::any_of(display.cells, end, [](const TextCell& c) { return c.attribute & 0x80; });
}

void DrawTextScreen(const DisplayState& display, BlinkPhase phase, uint32_t* pixels) {
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const bool cursorHere = display.cursorVisible && display.cursorRow == row &&
                              display.cursorColumn == column;
      DrawCell(display.cells[row * kTextColumns + column], phase, cursorHere,
               pixels + row * kGlyphHeight * kTextWidth + column * kGlyphWidth);
    }
  }
}

void DrawGraphicsScreen(const uint8_t* frameBuffer, const uint8_t* palette, uint32_t* pixels) {
  uint32_t colours[256];
  // Converting the palette once leaves a single table lookup per pixel.
  for (int i = 0; i < 256; ++i) colours[i] = PaletteColour(palette, static_cast<uint8_t>(i));
  for (uint32_t i = 0; i < vga::kVisibleBytes; ++i) pixels[i] = colours[frameBuffer[i]];
}

Rect FitScreen(int windowWidth, int windowHeight, int sourceWidth) {
  // For a 1366x768 window and a source 640 wide, the height allows 1024, which drops to the whole
  // multiple 640; the picture is 640x480 at (363, 144). A window narrower than the source skips
  // that step: 500x400 gives 500x375.
  int width = std::min(windowWidth, windowHeight * 4 / 3);
  if (width >= sourceWidth) width -= width % sourceWidth;
  // Keeps the picture at 4x3 or larger, and a width divisible by 4 makes the 4:3 height exact.
  width = std::max(width, 4);
  width -= width % 4;
  const int height = width * 3 / 4;
  return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

}  // namespace platform::screen
