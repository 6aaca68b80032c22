// SPDX-License-Identifier: GPL-2.0-or-later
// What a device shows over or beside the game's picture, outside the game's own screen: the
// keys (F1), the hint that F1 shows them while a jump waits at "Ready...", the speaker mark of
// a tone that is not heard, and labels in boxes drawn into a 0xRRGGBB picture.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/device.h"

namespace devices::overlay {

// The device's own key that shows the keys; the game never saw it: F1 holds the game as the
// Pause key does, and the next key only takes the keys away.
inline constexpr std::string_view kHelpHint = "F1 shows the keys";

// The keys of the game and of the device, a line each, at most kHelpWidth characters.
inline constexpr int kHelpWidth = 62;
// `deviceKeys`: the device's own keys (full screen, sound, screenshot...), a line each.
std::vector<std::string> HelpLines(const std::vector<std::string_view>& deviceKeys);

// True when the graphics screen shows the jump's "Ready..." prompt (read from its pixels in the
// 8x8 font): the jump waits for its start key.
bool WaitsAtReady(const pc::DisplayState& display);

// A tone that nobody hears is shown this long at least, so that a 15 ms beep is seen.
inline constexpr int64_t kShortestMarkMicros = 300000;
// The speaker mark: code page 437's two notes.
inline constexpr uint8_t kSpeakerMarkCode = 0x0E;

// A picture to draw into: `width` x `height` pixels, `pitch` pixels from one row to the next.
struct Canvas {
  uint32_t* pixels;
  int width, height, pitch;
};
struct Box {
  int x = 0, y = 0, width = 0, height = 0;
};
inline constexpr uint32_t kBoxColour = 0x0000AA, kBoxText = 0xFFFFFF;

// The box that holds `lines` in the 8x16 font, each font pixel `scale` pixels square, with a
// margin of one character, centred on (centreX, centreY).
Box BoxAround(const std::vector<std::string>& lines, int scale, int centreX, int centreY);
// Draws the box and its lines (code page 437) into `canvas`; nothing when it does not fit.
// Returns whether it was drawn.
bool DrawBox(const Canvas& canvas, const Box& box, const std::vector<std::string>& lines,
             int scale);

}  // namespace devices::overlay
