// SPDX-License-Identifier: GPL-2.0-or-later
// The SDL2 window: the PC's screen drawn 4:3 in a resizable window, its keys and its speaker.
#pragma once
#include <cstdint>
#include <memory>

#include "pc/device.h"

namespace devices {

inline constexpr int kLargestWindowScale = 8;

// How the window opens (--fullscreen, --scale N on the command line).
struct WindowOptions {
  bool fullScreen = false;
  int scale = 0;  // N times 640x480, 1..kLargestWindowScale; 0: the largest that fits the desktop
  const uint32_t* icon = nullptr;  // the window's icon, iconSize x iconSize pixels 0xRRGGBB
  int iconSize = 0;
};

// nullptr when no window can be opened: no display, or SDL cannot open one on it.
std::unique_ptr<pc::Device> CreateWindowDevice(const WindowOptions& options = {});

}  // namespace devices
