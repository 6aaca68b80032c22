// SPDX-License-Identifier: GPL-2.0-or-later
// The in-run and the flight: one frame of the jumper's motion split into its steps, each a
// small routine on the jump state, and the frame loop that runs them until touch-down.
#pragma once
#include <cstdint>
#include <optional>

#include "state/jump_state.h"

namespace jump {

double Radians(double degrees);
inline bool InFlight(const JumpState& s) { return s.posX > 0; }

// Forward along the (level) in-run or through the air; in flight the posture bends the fall factor.
void MoveForward(JumpState& s);

// A rare gust in a flight frame: the three numbers are drawn together, in this order.
struct Gust {
  bool blows = false;
  int angleChange = 0;  // -4..4 degrees
  int gravityDraw = 0;  // 0..9, taken off the fall factor in 150ths
};
Gust DrawGust();
void VerticalStep(JumpState& s, const Gust& gust);

// What the caller must show or do after a key of the frame loop.
enum class KeyEffect { None, RateRaised, RateLowered, Quit };
KeyEffect ApplyFlightKey(JumpState& s, uint8_t key, uint8_t& slowingRate);

void ApplyFlatPosturePenalty(JumpState& s);
// Push from the take-off key on the in-run; true when the push came too early (the fault is
// already applied to speed, push and angle).
bool ApplyTakeOff(JumpState& s);
void ApplyLandingPosture(JumpState& s);
void FixPostureAtEdge(JumpState& s);
bool FlightEnds(const JumpState& s, uint8_t lastKey);

// The rest of a frame's motion once the jumper has moved forward: the vertical step with this
// frame's gust, the key read in this frame (if any) and the posture rules, in the loop's order.
struct FrameOutcome {
  KeyEffect keyEffect = KeyEffect::None;
  bool earlyTakeoff = false;
};
FrameOutcome FinishFrameMotion(JumpState& s, const Gust& gust, std::optional<uint8_t> key,
                               uint8_t& slowingRate);

// Frames until the flight ends; keys go to shell::game.lastKey.
void RunFrameLoop(uint8_t jumperNo);

}  // namespace jump
