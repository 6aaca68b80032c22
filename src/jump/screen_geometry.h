// SPDX-License-Identifier: GPL-2.0-or-later
// Where the jumper stands on the graphics screen and what the picture says about it: the foot
// and hip points, the colours that are ground, and the slope measured under the foot.
#pragma once
#include <cstdint>

#include "state/jump_state.h"

namespace jump {

inline constexpr uint8_t kSlopeColour = 11;
inline constexpr uint8_t kKLineColour = 6;
inline constexpr int kPixelsPerMetre = 3;

struct ScreenPoint {
  long x = 0, y = 0;
};

// The pixel under the jumper's foot, which decides when the flight meets the ground.
ScreenPoint FootPoint(const JumpState& s);
// The hip point of the figure, whose row and column end the flight and the run-out.
ScreenPoint HipPoint(const JumpState& s);
bool IsGround(int colour);

// The slope measure of a drop of `drop` pixels `run` columns ahead.
double SlopeValue(int run, int drop);
// Measures the slope under the foot point into state.slopeAngle.
void MeasureSlope();

}  // namespace jump
