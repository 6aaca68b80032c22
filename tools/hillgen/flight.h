// SPDX-License-Identifier: GPL-2.0-or-later
// The jump as the game simulates it, frame by frame, for the jumps a player can make: used to
// keep every possible flight path clear of scenery and to check where jumps land.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "hill_table.h"

namespace hillgen {

struct FlightPlan {
  std::optional<double> takeoffAt;  // posX at which the Up key arrives; none: no take-off
  double bodyAngle = 10;            // the angle the player steers to once in the air
  double gustLoss = 0;              // fall factor taken away by gusts at the start of the flight
};

struct Frame {
  double posX, posY;
  int footX, footY;  // the pixel the ground test reads
};

struct Flight {
  std::vector<Frame> frames;  // from the start of the in-run to the landing frame
  bool landed = false;        // the foot point met the ground on the screen
  int distance = 0;           // metres, as the game measures the last frame
};

// `ground(x, y)` says whether the foot point at pixel (x, y) ends the flight.
Flight Fly(const HillParams& hill, const FlightPlan& plan,
           const std::function<bool(int, int)>& ground);

// The jumps a player can make: take-off timings from the earliest accepted to none at all,
// body angles from flat to the landing posture, with and without gusts.
std::vector<FlightPlan> PlayableFlights();

}  // namespace hillgen
