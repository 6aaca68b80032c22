// SPDX-License-Identifier: GPL-2.0-or-later
// The jump state: the module variables of one human jump, reset at the start of every jump and
// read by the jumper figure.
#pragma once
#include <array>
#include <cstdint>

namespace jump {

struct JumpState {
  double posX = 0, posY = 0;
  double speed = 0, pushSpeed = 0;
  double flightTime = 0;
  double gravityFactor = 0;
  double bodyAngle = 0, bodyAngleRad = 0;
  double slopeAngle = 0;
  int16_t pixelScale = 0;

  // The hill's parameters, copied by SetUpHill.
  int16_t kValue = 0;
  double distanceFactor = 0;
  int16_t edgeOffsetX = 0, edgeOffsetY = 0;
  uint8_t startExtension = 0;
  int16_t readyX = 0, readyY = 0;
  std::array<uint8_t, 4> skyColour{};  // palette index, red, green, blue

  uint8_t runoutDelay = 0;
  uint8_t firstFlightFrame = 0;
  uint8_t takeoffPressed = 0, landingPressed = 0, telemark = 0, fallen = 0;
  int16_t probeColour = 0;
  int32_t fallRisk = 0;  // tenths of a percent; held so that 999 or more stays a certain fall
  std::array<int16_t, 6> judgeMark{};  // [1..5]
  int16_t lowMark = 0, highMark = 0;
  int16_t jumpDistance = 0;
  int16_t jumpPoints = 0;
};

extern JumpState state;

// Set for the whole run by the command-line option -x: the jump's diagnostic figures.
extern bool diagnosticsOn;

}  // namespace jump
