// SPDX-License-Identifier: GPL-2.0-or-later
// The start-up speed calibration: a timed drawing loop chooses the slowing rate.
#pragma once
#include <cstdint>

namespace gfx {

void CalibrateSpeed();
uint8_t TimeDrawingLoop();

}  // namespace gfx
