// SPDX-License-Identifier: GPL-2.0-or-later
// The landing: the measured distance, the slope under the foot read from the picture, the fall
// risk that climbs steeply beyond the K-point, and whether the landing holds.
#pragma once
#include <cstdint>

#include "state/jump_state.h"

namespace jump {

// Round(4 q^32 + 2 q - 1) with q = distance / K: tenths of a percent of falling.
long FallRiskTerm(double distance, double kValue);
// The risk is held within 16 bits' reach: any value of 999 or more is already a certain fall.
int32_t HoldFallRisk(long risk);

// Whole metres along the straight line from the edge; 0 for an abandoned jump.
int16_t MeasuredDistance(const JumpState& s, uint8_t lastKey);

// Body and slope together steep enough to stand the landing.
bool PostureHolds(const JumpState& s);

// Everything from the end of the flight to the outcome: distance, slope, risk, result panel,
// messages, marks and the hill record.
void Land(uint8_t jumperNo);

}  // namespace jump
