// SPDX-License-Identifier: GPL-2.0-or-later
// The emulated PC's state shared by its components: text screen, console settings, VGA memory
// and colour table, the keyboard buffer and the device showing it all. Internal to the emulated PC.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "pc/console.h"
#include "pc/device.h"
#include "pc/private/key_ring.h"
#include "pc/vga.h"

namespace pc::detail {

using console::kGraphicsColumns;
using console::kGraphicsRows;
using console::kTextColumns;
using console::kTextRows;
inline constexpr uint8_t kStartAttribute = 0x07;  // light grey on black

struct ConsoleState {
  // Window corners, 0-based and inclusive, in cells of the screen the output goes to.
  int left = 0, top = 0, right = kTextColumns - 1, bottom = kTextRows - 1;
  int cursorX = 0, cursorY = 0;  // absolute, 0-based
  uint8_t attribute = kStartAttribute;
  bool directVideo = true;
  uint64_t scrolls = 0;  // lets line input follow its echo when the window scrolls
};

struct Machine {
  Machine() { cells.fill({' ', kStartAttribute}); }
  std::array<TextCell, kTextColumns * kTextRows> cells{};
  ConsoleState console;
  bool graphicsMode = false;
  bool cursorVisible = false;
  uint64_t textVersion = 1;

  std::array<uint8_t, vga::kFrameBufferSize> frameBuffer{};
  std::array<uint8_t, vga::kPaletteBytes> palette{};
  int dacIndex = 0, dacComponent = 0;

  KeyRing keys;
  std::unique_ptr<Device> device;
};

Machine& TheMachine();
// Back to the state of a PC just switched on (the device is kept).
void ResetMachineState();
// The graphics library forgets its drivers and mode, as in a new process.
void ResetGraph();
// Every component back to its start: machine, run time, graphics library, keyboard, files.
void ResetEverything();
// What the device is shown now.
DisplayState CurrentDisplay();
// Text cells, the cursor or the mode changed.
inline void TextChanged() { ++TheMachine().textVersion; }
// The device the machine was started on.
Device& TheDevice();

// True when console output is drawn on the graphics screen.
bool ConsoleOnGraphics();

}  // namespace pc::detail
