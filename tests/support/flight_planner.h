// SPDX-License-Identifier: GPL-2.0-or-later
// A player model for the jump tests: flies a jump in-process on the hill picture in the frame
// buffer with the game's own frame rules (gusts only when the plan asks), keying the take-off,
// the body angle and the landing as a player would, one key character per frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace jump_test {

struct Plan {
  double takeoffMetres = 5;  // Up typed once the jumper is this close to the edge; 0 = never
  double bodyAngle = 15;     // the angle steered to in flight with Left and Right
  int landingFrames = 8;     // the landing key is typed this many frames before the touch-down
                             // the jumper's present descent would reach
  bool telemark = true;
  int inRun = 30;      // metres before the edge: 40 after any jump on hill 1, 6 or 9
  bool gusts = false;  // the wind blows as in the game, from the PC's random numbers
};

struct TypedKey {
  int frame;         // the frame of the loop (from 1) that reads its first character
  std::string name;  // as the headless key script writes it: "<up>", "<left>", "t"
};

struct PlannedJump {
  bool ended = false;
  int frames = 0;
  bool landingPressed = false;
  bool early = false;
  bool postureHolds = false;
  int distance = 0;
  double pushSpeed = 0;
  double bodyAngle = 0, slopeAngle = 0;  // at the touch-down
  long fallRisk = 0;                     // as the landing computes it, telemark included
  std::vector<TypedKey> keys;
  // A landing that can hold: landing key, posture, and a risk below a certain fall.
  bool CanLand() const { return ended && landingPressed && postureHolds && fallRisk < 999; }
};

// The current hill's picture must be in the frame buffer (LoadHillPicture) and the hill set
// up (SetUpHill); the jump state is reset as a jump resets it.
PlannedJump FlyPlan(const Plan& plan);

// The headless key script of a planned jump: a start key at "Ready...", then each key
// `<wait N>` frames after the one before; `startToFirstFrame` aligns the start key with
// frame 1 of the loop.
std::string KeyScript(const PlannedJump& jump, int startToFirstFrame);

}  // namespace jump_test
