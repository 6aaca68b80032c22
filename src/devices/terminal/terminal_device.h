// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal (ncursesw): the text screen in its cells, the graphics screen in half blocks.
#pragma once
#include <memory>

#include "pc/device.h"

namespace devices {

// nullptr when standard input and output are not a terminal that curses can drive.
std::unique_ptr<pc::Device> CreateTerminalDevice();

}  // namespace devices
