// SPDX-License-Identifier: GPL-2.0-or-later
// The five judges' style marks and the jump's points: the base mark less the deductions, four
// judges around it, the highest and lowest of those four dropped, and the distance points.
#pragma once
#include <array>
#include <cstdint>

#include "state/jump_state.h"

namespace jump {

// Half-point deductions for landing short of 1.05 K (0 when not short).
long DistanceDeductions(int distance, int kValue);

// Marks of all five judges, `draws` being the four judges' Random(3) numbers in order.
void GiveStyleMarks(JumpState& s, const std::array<int, 4>& draws);

// 60.0 points at the K-point, 180 / K points a metre, negative short of two thirds of K.
long DistancePoints(int distance, int kValue);

// The marks (unless a test jump) less the dropped high and low, plus distance points;
// nothing for an abandoned jump.
int16_t JumpPoints(const JumpState& s, bool testJump, bool abandoned);

// Judging after the landing, with the marks and "Pts: " shown in the result panel.
void JudgeJump();

}  // namespace jump
