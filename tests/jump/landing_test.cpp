// SPDX-License-Identifier: GPL-2.0-or-later
// The landing's arithmetic: the fall risk and how it is held, the distance, the slope measure
// and the posture that stands the landing.
#include "jump/landing.h"

#include <gtest/gtest.h>

#include "jump/screen_geometry.h"
#include "pc/keyboard.h"
#include "state/jump_state.h"

namespace {

TEST(FallRisk, GrowsSteeplyBeyondTheKPoint) {
  struct Case {
    double distance;
    long term;
  };
  // With the K point at 100, the term is 5 at 100, 86 at 110 and 1369 at 120, while short jumps
  // bottom out at -1 rather than 0.
  const Case cases[] = {{100, 5}, {110, 86}, {50, 0}, {20, -1}, {0, -1}, {120, 1369}};
  for (const Case& c : cases) EXPECT_EQ(jump::FallRiskTerm(c.distance, 100), c.term) << c.distance;
}

TEST(FallRisk, TelemarkFiveTimesAsRisky) {
  // Held values below 999 come through unchanged: 5 * 5 = 25 and 5 * 86 = 430.
  EXPECT_EQ(jump::HoldFallRisk(5 * jump::FallRiskTerm(100, 100)), 25);
  EXPECT_EQ(jump::HoldFallRisk(5 * jump::FallRiskTerm(110, 100)), 430);
}

TEST(FallRisk, FarBeyondTheKPointItStaysACertainFallAndNeverWraps) {
  for (double distance : {132.0, 140.0, 200.0, 500.0, 3000.0}) {
    const long term = jump::FallRiskTerm(distance, 100);
    EXPECT_GE(term, 999) << distance;
    EXPECT_GE(jump::HoldFallRisk(term + 5), 999) << distance;
    // Holding an already held risk, multiplied by five, must still give at least 999; 5L does the
    // multiplication in long.
    EXPECT_GE(jump::HoldFallRisk(5L * jump::HoldFallRisk(term)), 999) << distance;
  }
  EXPECT_EQ(jump::HoldFallRisk(-1), -1);
}

TEST(Distance, StraightLineFromTheEdgeScaledByTheHill) {
  jump::JumpState s;
  s.posX = 60;
  s.posY = 45;
  s.distanceFactor = 1.3;
  // The last argument is the key: with the same position, Esc makes the distance 0.
  EXPECT_EQ(jump::MeasuredDistance(s, 'T'), 146);  // 75 m * 1.5 * 1.3 = 146.25
  EXPECT_EQ(jump::MeasuredDistance(s, pc::keycode::kEsc), 0);
  s.distanceFactor = 1;
  s.posX = 0.3;
  s.posY = 0.4;  // 0.5 * 1.5 = 0.75
  // 0.75 gives 1, so the distance is rounded to the nearest metre, not cut off.
  EXPECT_EQ(jump::MeasuredDistance(s, 0), 1);
}

TEST(SlopeValue, NearTheSlopeAngleInDegrees) {
  // Equal sides give 57.3, not 45: the measure follows the ratio of the sides, not its arctangent,
  // which for 12 and 3 would be 14.04.
  EXPECT_NEAR(jump::SlopeValue(6, 6), 57.3, 0.01);
  EXPECT_NEAR(jump::SlopeValue(12, 3), 14.35, 0.01);
  EXPECT_NEAR(jump::SlopeValue(4, 4), jump::SlopeValue(12, 12), 1e-12);
}

TEST(Posture, BodyAndSlopeTogetherAboveFortyFiveDegrees) {
  jump::JumpState s;
  s.bodyAngle = 20;
  s.slopeAngle = 25;
  // The sum must exceed 45: 20 + 25 falls, 20 + 25.01 stands.
  EXPECT_FALSE(jump::PostureHolds(s));
  s.slopeAngle = 25.01;
  EXPECT_TRUE(jump::PostureHolds(s));
  s.slopeAngle = 0;  // beyond column 310
  s.bodyAngle = 45;
  EXPECT_FALSE(jump::PostureHolds(s));
  s.bodyAngle = 45.5;
  EXPECT_TRUE(jump::PostureHolds(s));
}

}  // namespace
