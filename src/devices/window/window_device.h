// The SDL2 window: the PC's screen drawn 4:3 in a resizable window, its keys and its speaker.
#pragma once
#include <memory>

#include "pc/device.h"

namespace devices {

// nullptr when no window can be opened: no display, or SDL cannot open one on it.
std::unique_ptr<pc::Device> CreateWindowDevice();

}  // namespace devices
