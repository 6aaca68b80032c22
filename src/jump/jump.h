// The jump: one human jump from "Ready..." to "Press a key...", and its pure pieces.
#pragma once
#include <cstdint>

namespace jump {

// One jump of the jumper at roster slot 51 - jumperNo on competition::state.currentHill.
void PerformJump(uint8_t jumperNo);
// Copies the current hill's parameters into the jump state, draws the K-point line, sets the sky.
void SetUpHill();
// Measures the slope under the foot point into state.slopeAngle.
void MeasureSlope();

}  // namespace jump
