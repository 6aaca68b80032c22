// SPDX-License-Identifier: GPL-2.0-or-later
// The run-out after the points: the jumper slides on down the slope of the picture; a fallen
// jumper tips onto the slope and slows to a stop.
#pragma once

#include "state/jump_state.h"

namespace jump {

// The slide of one frame: forward at the landing speed.
void SlideForward(JumpState& s);
// A fallen jumper loses a further eightieth of his step every frame and tips onto the slope.
void SlowFallenSlide(JumpState& s, int frame);
void TipOntoSlope(JumpState& s);
// After `framesDone` frames a fallen jumper's slide has come to rest.
bool FallenSlideAtRest(const JumpState& s, int framesDone);

// Lowers the jumper until his foot stands just inside the slope; false when there is no slope
// below him on the screen.
bool SettleOnGround(JumpState& s);

void RunOut();

}  // namespace jump
