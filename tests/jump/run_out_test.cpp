// SPDX-License-Identifier: GPL-2.0-or-later
// The run-out's slide rules: a fallen jumper comes to rest after 81 frames and tips onto the
// slope four degrees a frame.
#include "jump/run_out.h"

#include <gtest/gtest.h>

#include <vector>

#include "state/jump_state.h"

namespace {

TEST(FallenSlide, ComesToRestAfterExactlyEightyOneFrames) {
  jump::JumpState s;
  s.fallen = 1;
  s.speed = 37.5;
  // Counted from 1 by the loop below, whose limit of 1000 ends the test if the slide does not
  // stop.
  int frames = 0;
  while (!jump::FallenSlideAtRest(s, ++frames)) ASSERT_LT(frames, 1000);
  EXPECT_EQ(frames, 81);
}

TEST(FallenSlide, EachFrameLosesAnEightiethOfTheStep) {
  jump::JumpState s;
  s.fallen = 1;
  s.speed = 40;
  // At speed 40 a full step is 40 * 0.01 = 0.4 m. Frame 40 moves half of it, 0.2 m, and frame 80
  // nothing.
  for (int k = 0; k < 81; ++k) {
    const double before = s.posX;
    jump::SlideForward(s);
    jump::SlowFallenSlide(s, k);
    EXPECT_NEAR(s.posX - before, 0.4 * (1 - k / 80.0), 1e-9) << k;
  }
  // The factors from 1 down to 0 add up to 81 - 40.5 = 40.5, so the slide is 16.2 m long.
  EXPECT_NEAR(s.posX, 0.4 * 40.5, 1e-9);
  EXPECT_NEAR(s.flightTime, 0.81, 1e-9);
}

TEST(LandedSlide, NeverComesToRest) {
  jump::JumpState s;
  s.speed = 30;
  // With fallen left at 0, the frame count does not bring the jumper to rest.
  for (int k = 1; k < 500; ++k) EXPECT_FALSE(jump::FallenSlideAtRest(s, k));
  s.posX = 1;
  jump::SlideForward(s);
  EXPECT_DOUBLE_EQ(s.posX, 1.3);
}

TEST(Tipping, FourDegreesAFrameUntilTheBodyLiesAlongTheSlope) {
  jump::JumpState s;
  s.bodyAngle = 20;
  s.slopeAngle = 35;
  std::vector<double> angles;
  for (int frame = 0; frame < 20; ++frame) {
    jump::TipOntoSlope(s);
    angles.push_back(s.bodyAngle);
  }
  std::vector<double> expected;
  // At -32 the body is still above -35, so it takes one more full step to -36 and stays there: 14
  // angles, then six repeats.
  for (int a = 16; a >= -36; a -= 4) expected.push_back(a);
  expected.resize(20, -36);
  EXPECT_EQ(angles, expected);
}

}  // namespace
