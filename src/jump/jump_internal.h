// Pieces the phases of a jump share: where the jumper stands on the screen, the remark codes
// the statistics show, the frame pacing and the captions written on the graphics screen.
#pragma once
#include <cstdint>

#include "jump/jump_state.h"

namespace jump {

inline constexpr uint8_t kSlopeColour = 11;
inline constexpr uint8_t kKLineColour = 6;
inline constexpr int kPixelsPerMetre = 3;

// The state every jump starts from; the in-run length is the one the previous set-up left.
void ResetJumpState();

struct ScreenPoint {
  long x = 0, y = 0;
};

// The pixel under the jumper's foot, which decides when the flight meets the ground.
ScreenPoint FootPoint(const JumpState& s);
// The hip point of the figure, whose row and column end the flight and the run-out.
ScreenPoint HipPoint(const JumpState& s);
bool IsGround(int colour);

// Remark codes kept for the season statistics.
enum class Mark : uint8_t { EarlyTakeoff = 1, NoLanding = 2, Fall = 3, GaveUp = 4, HillRecord = 5 };
// Kept only for scoring rounds outside free practice.
void RecordMark(uint8_t jumperNo, Mark mark);

// One frame's pause: the calibrated delay, then the retrace.
void PaceFrame(uint8_t delay);

// Points or risk in tenths at the cursor.
void WriteTenths(long tenths);

}  // namespace jump
