// SPDX-License-Identifier: GPL-2.0-or-later
// One human jump from "Ready..." to "Press a key...", and what its phases (flight, landing,
// judging, run-out) share: the start state, the remark codes, the frame pacing, points text.
#pragma once
#include <cstdint>

namespace jump {

// One jump of the jumper at roster slot 51 - jumperNo on competition::state.currentHill.
void PerformJump(uint8_t jumperNo);

// The state every jump starts from; the in-run length is the one the previous set-up left.
void ResetJumpState();

// Remark codes kept for the season statistics.
enum class Mark : uint8_t { EarlyTakeoff = 1, NoLanding = 2, Fall = 3, GaveUp = 4, HillRecord = 5 };
// Kept only for scoring rounds outside free practice.
void RecordMark(uint8_t jumperNo, Mark mark);

// One frame's pause: the calibrated delay, then the retrace.
void PaceFrame(uint8_t delay);

// Points or risk in tenths at the cursor.
void WriteTenths(long tenths);

}  // namespace jump
