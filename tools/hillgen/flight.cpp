// SPDX-License-Identifier: GPL-2.0-or-later
// The in-run and flight step of the game with its keys reduced to a simple player: Up once at a
// chosen place, then Left or Right each frame towards a chosen body angle.
#include "flight.h"

#include <cmath>

namespace hillgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Positions are relative to the take-off edge: posX is negative on the in-run, and posY grows
// downwards. Fly replaces the zero speed and gravityFactor with the hill's values.
struct Jumper {
  double posX = -30, posY = 0, speed = 0, pushSpeed = 0, flightTime = 0;
  double gravityFactor = 0, bodyAngle = 0;
  bool takeoffPressed = false, firstFlightFrame = true;
};

void Move(Jumper& j) {
  double rad = j.bodyAngle * kPi / 180;
  j.posX += 0.01 * j.speed * (1 - std::sin(rad));
  if (j.posX <= 0) {
    j.posY -= 0.01 * j.pushSpeed;
    return;
  }
  // Reached only beyond the edge, so flightTime counts from there. Between 0 and 60 degrees the
  // sine is positive and lowers gravityFactor, most at 30 degrees.
  j.gravityFactor -= std::sin(3 * rad) / 800;
  j.flightTime += 0.01;
  double t = j.flightTime;
  j.posY += 0.981 * t * t * j.gravityFactor - 0.01 * j.pushSpeed - 0.11772 * t * t * std::sin(rad);
}

void Steer(Jumper& j, const FlightPlan& plan) {
  if (plan.takeoffAt && !j.takeoffPressed && j.posX > -15 && j.posX >= *plan.takeoffAt) {
    j.takeoffPressed = true;
    return;
  }
  // ApplyPosture sets the flight angle after this call, so steering waits for the next frame.
  if (j.posX <= 0 || j.firstFlightFrame) return;
  // The step grows with the angle: 1 degree at 2, 5 degrees at 30. The half-step margin stops
  // swinging about the target: at 30, a target of 28 is left alone.
  double step = (j.bodyAngle + 5) / 7;
  if (j.bodyAngle - plan.bodyAngle > step / 2 && j.bodyAngle > 0)
    j.bodyAngle -= step;
  else if (plan.bodyAngle - j.bodyAngle > step / 2 && j.bodyAngle <= 60)
    j.bodyAngle += step;
}

void ApplyPosture(Jumper& j, const FlightPlan& plan) {
  if (j.bodyAngle < 5 && j.posX > 0) {
    j.gravityFactor += 0.0075 - (j.bodyAngle - 5) / 1000;
    j.speed -= 0.015;
  }
  if (j.takeoffPressed && j.posX <= 0) {
    j.speed += 0.5;
    j.pushSpeed += 0.8;
    j.bodyAngle += 1.5;
  }
  // The push grows by 0.8 a frame, so the 17th frame after an early key reaches 13.6 and falls
  // back to 6.1.
  if (j.takeoffPressed && j.pushSpeed > 13 && j.posX < 0) {  // early take-off
    if (j.speed > 10) j.speed -= 6.5;
    if (j.pushSpeed > 1) j.pushSpeed -= 7.5;
    j.bodyAngle = 20;
  }
  // Runs once, replacing whatever angle the in-run built up.
  if (j.posX > 0 && j.firstFlightFrame) {
    j.bodyAngle = j.takeoffPressed ? 20 : 35;
    j.gravityFactor -= plan.gustLoss;
    j.firstFlightFrame = false;
  }
}

}  // namespace

Flight Fly(const HillParams& hill, const FlightPlan& plan,
           const std::function<bool(int, int)>& ground) {
  Jumper j;
  j.speed = hill.speed;
  j.gravityFactor = hill.gravityFactor;
  Flight flight;
  for (int frame = 0; frame < 2000; ++frame) {
    Move(j);
    Steer(j, plan);
    ApplyPosture(j, plan);
    // Three pixels to a unit: the start at -30 lies 90 pixels left of the edge.
    int footX = hill.edgeOffsetX + static_cast<int>(std::lround(3 * j.posX)) + 34;
    int footY = static_cast<int>(std::lround(3 * j.posY)) + 28 - hill.edgeOffsetY;
    flight.frames.push_back({j.posX, j.posY, footX, footY});
    flight.distance = static_cast<int>(
        std::lround(std::sqrt(j.posX * j.posX + j.posY * j.posY) * 1.5 * hill.distanceFactor));
    // The callback is asked on in-run frames too and may get points off the picture.
    if (ground(footX, footY)) {
      flight.landed = true;
      break;
    }
    if (footY - 3 > 200) break;  // the hip point has passed the bottom row
  }
  return flight;
}

std::vector<FlightPlan> PlayableFlights() {
  std::vector<FlightPlan> plans;
  // An empty entry means no take-off key. The 12 places, 11 angles and 3 gusts make 396 plans.
  std::vector<std::optional<double>> takeoffs{std::nullopt, -15, -9, -8, -7, -6,
                                              -5,           -4,  -3, -2, -1, -0.4};
  for (auto takeoff : takeoffs)
    for (double angle : {0, 5, 10, 15, 20, 25, 30, 35, 40, 50, 60})
      for (double gust : {0.0, 0.06, 0.15}) plans.push_back({takeoff, angle, gust});
  return plans;
}

}  // namespace hillgen
