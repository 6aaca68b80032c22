// SPDX-License-Identifier: GPL-2.0-or-later
// The picture the window shows, made without SDL: the text screen drawn with the 8x16 font in
// the 16 PC colours (with blink and cursor), the 320x200 screen through its colour table, and
// where that picture sits, 4:3 and centred, in a window of any size.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "pc/console.h"
#include "pc/device.h"
#include "pc/vga.h"

namespace devices::picture {

using pc::console::kTextColumns;
using pc::console::kTextRows;
inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;
inline constexpr int kTextWidth = kTextColumns * kGlyphWidth;  // 640
inline constexpr int kTextHeight = kTextRows * kGlyphHeight;   // 400
inline constexpr int kCursorTopLine = 14;  // the VGA's underline cursor: lines 14 and 15

// What a device last presented, copied so that it can be drawn again at will (blink, resize,
// screenshot) whatever the machine does to its own buffers meanwhile.
struct ScreenCopy {
  bool graphicsMode = false;
  std::array<pc::TextCell, kTextColumns * kTextRows> cells{};
  int cursorColumn = 0, cursorRow = 0;
  bool cursorVisible = false;
  std::vector<uint8_t> frameBuffer = std::vector<uint8_t>(pc::vga::kVisibleBytes);
  std::array<uint8_t, pc::vga::kPaletteBytes> palette{};

  void Take(const pc::DisplayState& display);
  pc::DisplayState View() const;
};

// 0xRRGGBB of the 16 text colours as the VGA's default colour table gives them.
inline constexpr uint32_t kPcColours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// A 6-bit DAC value (0..63) as an 8-bit one: 63 is 255, 0 is 0.
constexpr uint8_t Scale6To8(uint8_t v) {
  v &= 63;
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}

// Colour-table entry `index` as 0xRRGGBB.
uint32_t PaletteColour(const uint8_t* palette, uint8_t index);
// The whole colour table so, by index.
using Colours = std::array<uint32_t, 256>;
Colours PaletteColours(const uint8_t* palette);

// Blinking follows the retraces as on the VGA: the cursor turns every 8 frames, blinking text
// every 16.
inline constexpr int64_t kCursorBlinkFrames = 8;
inline constexpr int64_t kTextBlinkFrames = 16;
bool CursorPhaseOn(int64_t microseconds);
bool TextBlinkPhaseOn(int64_t microseconds);
// The next moment, after `microseconds`, at which either blink turns.
int64_t NextBlinkTurn(int64_t microseconds);
// True when something on the text screen blinks (a blinking cell or the cursor).
bool TextScreenBlinks(const pc::DisplayState& display);

struct BlinkPhase {
  bool textOn = true;
  bool cursorOn = true;
};

// Draws the 80x25 text screen into `pixels` (640x400, 0xRRGGBB, row by row).
void DrawTextScreen(const pc::DisplayState& display, BlinkPhase phase, uint32_t* pixels);
// Draws one cell of it (row 0..24, column 0..79) into the same 640x400 picture.
void DrawTextCell(const pc::DisplayState& display, BlinkPhase phase, int row, int column,
                  uint32_t* pixels);
// True when the cell looks different in `now` than it did in `before` (its character or
// colours, a blink or the cursor that turned).
bool CellChanged(const pc::DisplayState& before, BlinkPhase beforePhase,
                 const pc::DisplayState& now, BlinkPhase nowPhase, int row, int column);
// Draws the first 64,000 frame-buffer bytes through the colour table into `pixels` (320x200).
void DrawGraphicsScreen(const uint8_t* frameBuffer, const uint8_t* palette, uint32_t* pixels);
// The same for the rows [firstRow, endRow) only, the colour table given as PaletteColours.
void DrawGraphicsRows(const uint8_t* frameBuffer, const Colours& colours, int firstRow, int endRow,
                      uint32_t* pixels);

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

// Where a picture is shown in a window of this size: the largest 4:3 rectangle that fits,
// centred; its width a whole multiple of `sourceWidth` whenever the window allows one, so
// that every source column is equally wide.
Rect FitScreen(int windowWidth, int windowHeight, int sourceWidth);
// Full screen: the largest 4:3 rectangle that fits, centred, whole multiple or not.
Rect FillScreen(int screenWidth, int screenHeight);

// Nearest-neighbour scaling of a source picture onto a target rectangle of the window: target
// pixel d shows source pixel floor((2d + 1) * source / (2 * target)), the source pixel under
// its centre. Only the part of the window that a changed region covers need be painted.
class Scaler {
 public:
  void SetUp(int sourceWidth, int sourceHeight, Rect target);
  const Rect& Target() const { return target_; }
  int SourceWidth() const { return sourceWidth_; }
  // The window pixels (inside the target) that show source pixels [x0, x1) x [y0, y1).
  Rect Covering(int x0, int y0, int x1, int y1) const;
  // Paints `region` (window coordinates, inside the target) from `source` into `window`,
  // whose rows are `pitch` pixels apart.
  void Paint(const uint32_t* source, Rect region, uint32_t* window, int pitch) const;

 private:
  int sourceWidth_ = 0;
  Rect target_;
  std::vector<int> columnSource_, rowSource_;  // by target offset
};

int SourceOf(int targetOffset, int sourceSize, int targetSize);

}  // namespace devices::picture
