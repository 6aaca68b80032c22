// SPDX-License-Identifier: GPL-2.0-or-later
// Entering and leaving the 320x200x256 graphics screen through the "VGA256" driver, with the
// termination hook that always brings the text screen back.
#pragma once
#include <cstdint>

namespace gfx {

void EnterGraphics();
void LeaveGraphics();
// The graphics library's detection function for the user driver: the VGA is always there.
int16_t DetectVga256();

}  // namespace gfx
