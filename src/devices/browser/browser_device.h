// SPDX-License-Identifier: GPL-2.0-or-later
// The web page: the PC's screen on a canvas, its keys from the page's keyboard events, its
// speaker through Web Audio; the browser build's one device.
#pragma once
#include <memory>

#include "pc/device.h"

namespace devices {

// Always opens: the page is there.
std::unique_ptr<pc::Device> CreateBrowserDevice();

}  // namespace devices
