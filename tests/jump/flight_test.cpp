// SPDX-License-Identifier: GPL-2.0-or-later
// The frame loop's rules one by one: the key table, the take-off and its early fault, the
// postures, the gust and the three ends of the flight.
#include "jump/flight.h"

#include <gtest/gtest.h>

#include <optional>

#include "pc/keyboard.h"
#include "state/hills.h"
#include "state/jump_state.h"
#include "support/flight_planner.h"
#include "support/jump_session.h"

namespace {

using jump::JumpState;
using jump::KeyEffect;
namespace keycode = pc::keycode;

// A jumper on a hill's in-run, built by hand. posX counts metres from the edge and is negative
// before it, so he starts 30 m short. Marks are in tenths of a point: 200 is the full 20.0.
JumpState OnHill(int hill) {
  const jump::HillParameters& row = jump::kHillParameters[hill];
  JumpState s;
  s.posX = -30;
  s.speed = row.speed;
  s.gravityFactor = row.gravityFactor;
  s.edgeOffsetX = row.edgeOffsetX;
  s.edgeOffsetY = row.edgeOffsetY;
  s.firstFlightFrame = 1;
  s.pixelScale = 3;
  s.judgeMark.fill(200);
  s.lowMark = 200;
  return s;
}

// One frame of motion as the loop makes it, without screen, pacing or gusts.
jump::FrameOutcome Frame(JumpState& s, std::optional<uint8_t> key = std::nullopt) {
  uint8_t rate = 20;
  // The state holds the angle twice; keys and take-off change the degrees, so the radians are
  // renewed before the move.
  s.bodyAngleRad = jump::Radians(s.bodyAngle);
  jump::MoveForward(s);
  return jump::FinishFrameMotion(s, jump::Gust{}, key, rate);
}

// What TakeOffBefore saw on the way to the edge. posXAtFault means something only when early is
// true.
struct TakeoffRun {
  int pushFrames = 0;
  bool early = false;
  double posXAtFault = 0;
  JumpState atEdge;  // the state after the first flight frame
};

// Up pressed in the first frame that finds the jumper less than `metres` before the edge.
TakeoffRun TakeOffBefore(double metres) {
  TakeoffRun run;
  JumpState s = OnHill(0);
  bool pressed = false;
  while (!jump::InFlight(s)) {
    s.bodyAngleRad = jump::Radians(s.bodyAngle);
    jump::MoveForward(s);
    std::optional<uint8_t> key;
    if (!pressed && s.posX > -metres) {
      key = keycode::kScanUp;
      pressed = true;
    }
    uint8_t rate = 0;
    const jump::FrameOutcome outcome = jump::FinishFrameMotion(s, jump::Gust{}, key, rate);
    if (s.takeoffPressed && s.posX <= 0) ++run.pushFrames;
    // Only the first fault is kept: the in-run goes on after it, and a later one would overwrite
    // its position.
    if (outcome.earlyTakeoff && !run.early) {
      run.early = true;
      run.posXAtFault = s.posX;
    }
  }
  run.atEdge = s;
  return run;
}

TEST(TakeoffKey, RefusedFifteenMetresOrMoreBeforeTheEdge) {
  uint8_t rate = 0;
  JumpState s = OnHill(0);
  s.posX = -16;
  jump::ApplyFlightKey(s, keycode::kScanUp, rate);
  EXPECT_EQ(s.takeoffPressed, 0);
  // Exactly 15 m is still refused, so the key counts only strictly nearer than that.
  s.posX = -15;
  jump::ApplyFlightKey(s, keycode::kScanUp, rate);
  EXPECT_EQ(s.takeoffPressed, 0);
  s.posX = -14;
  jump::ApplyFlightKey(s, keycode::kScanUp, rate);
  EXPECT_EQ(s.takeoffPressed, 1);
}

// Once the key is taken, each in-run frame adds 0.8 of push, so 15 frames give 15 * 0.8 = 12.0.
TEST(TakeoffKey, SevenMetresOnHillZeroGivesTwelveOfPushAtTheEdge) {
  const TakeoffRun run = TakeOffBefore(7);
  EXPECT_FALSE(run.early);
  EXPECT_EQ(run.pushFrames, 15);
  EXPECT_NEAR(run.atEdge.pushSpeed, 12.0, 1e-9);
  EXPECT_DOUBLE_EQ(run.atEdge.bodyAngle, 20);
}

TEST(TakeoffKey, EightMetresOnHillZeroIsAnEarlyTakeoffInTheSeventeenthFrame) {
  const TakeoffRun run = TakeOffBefore(8);
  ASSERT_TRUE(run.early);
  EXPECT_NEAR(run.posXAtFault, -0.6, 0.05);
  // The fault takes 7.5 off a push of 13.6; later in-run frames push again.
  JumpState s = OnHill(0);
  // The state just before the fault, set by hand: 16 frames of push make 12.8, the next adds 0.8
  // to reach 13.6, and the fault leaves 6.1. Speed gains 0.5 and then loses 6.5, from 62 to 56.
  s.posX = -0.6;
  s.takeoffPressed = 1;
  s.pushSpeed = 12.8;
  s.speed = 62;
  EXPECT_TRUE(jump::ApplyTakeOff(s));
  EXPECT_NEAR(s.pushSpeed, 13.6 - 7.5, 1e-9);
  EXPECT_NEAR(s.speed, 62.5 - 6.5, 1e-9);
  EXPECT_DOUBLE_EQ(s.bodyAngle, 20);
}

TEST(TakeoffKey, WithoutItTheJumperLeavesTheEdgeAtThirtyFiveDegreesWithoutPush) {
  JumpState s = OnHill(0);
  while (!jump::InFlight(s)) Frame(s);
  EXPECT_DOUBLE_EQ(s.bodyAngle, 35);
  EXPECT_EQ(s.pushSpeed, 0);
  EXPECT_EQ(s.firstFlightFrame, 0);
}

TEST(TakeoffKey, PressedAfterTheEdgeCountsOnlyInTheFirstFlightFrame) {
  // The loop stops with less than 0.54 m left to the edge, near enough for the next frame to cross
  // it.
  JumpState s = OnHill(0);
  while (s.posX + 0.54 <= 0) Frame(s);
  Frame(s, keycode::kScanUp);  // the frame that passes the edge
  EXPECT_DOUBLE_EQ(s.bodyAngle, 20);
  EXPECT_EQ(s.pushSpeed, 0);

  // One frame later the key is still recorded in takeoffPressed, yet the body stays at 35 degrees
  // since the first flight frame is over.
  JumpState late = OnHill(0);
  while (!jump::InFlight(late)) Frame(late);
  Frame(late, keycode::kScanUp);
  EXPECT_EQ(late.takeoffPressed, 1);
  EXPECT_EQ(late.pushSpeed, 0);
  EXPECT_DOUBLE_EQ(late.bodyAngle, 35);
}

TEST(BodyAngleKeys, LeftRaisesUpToSixtyAndRightLowersDownToZero) {
  struct Case {
    uint8_t key;
    double before, after;
  };
  // A step is (angle + 5) / 7, so it grows with the angle: 5/7 at 0, 65/7 at 60. The limit is
  // tested before the step, so Left at 60 overshoots to about 69.29 and Right at 0.5 ends near
  // -0.29; from there the same key does nothing.
  const Case cases[] = {
      {keycode::kScanLeft, 60, 60 + 65.0 / 7},
      {keycode::kScanLeft, 60 + 65.0 / 7, 60 + 65.0 / 7},
      {keycode::kScanLeft, 0, 5.0 / 7},
      {keycode::kScanRight, 0.5, 0.5 - 5.5 / 7},
      {keycode::kScanRight, 0.5 - 5.5 / 7, 0.5 - 5.5 / 7},
      {keycode::kScanRight, 0, 0},
      {keycode::kScanRight, 20, 20 - 25.0 / 7},
  };
  for (const Case& c : cases) {
    JumpState s = OnHill(0);
    s.bodyAngle = c.before;
    uint8_t rate = 0;
    EXPECT_EQ(jump::ApplyFlightKey(s, c.key, rate), KeyEffect::None);
    EXPECT_DOUBLE_EQ(s.bodyAngle, c.after) << "key " << int{c.key} << " at " << c.before;
  }
  JumpState s = OnHill(0);
  s.bodyAngle = 60;
  uint8_t rate = 0;
  jump::ApplyFlightKey(s, keycode::kScanLeft, rate);
  EXPECT_NEAR(s.bodyAngle, 69.29, 0.005);
}

TEST(LandingKeys, OnlyInFlightAndTheLastOneDecides) {
  uint8_t rate = 0;
  JumpState s = OnHill(0);
  // The edge itself, posX 0, still counts as in-run, so the key is ignored; a hundredth of a metre
  // further it is taken.
  s.posX = 0;
  jump::ApplyFlightKey(s, 'T', rate);
  EXPECT_EQ(s.landingPressed, 0);
  s.posX = 0.01;
  jump::ApplyFlightKey(s, 't', rate);
  EXPECT_EQ(s.landingPressed, 1);
  EXPECT_EQ(s.telemark, 1);
  jump::ApplyFlightKey(s, 'r', rate);
  EXPECT_EQ(s.telemark, 0);
  jump::ApplyFlightKey(s, 'T', rate);
  EXPECT_EQ(s.telemark, 1);
  jump::ApplyFlightKey(s, 'R', rate);
  EXPECT_EQ(s.telemark, 0);
  EXPECT_EQ(s.landingPressed, 1);
}

TEST(SlowingRateKeys, PlusWrapsInEightBitsAndMinusStopsAtZero) {
  JumpState s = OnHill(0);
  // The rate is one byte, so 255 + 1 becomes 0, and the wrap is still reported as a raise. Going
  // down stops at 0 and reports nothing.
  uint8_t rate = 255;
  EXPECT_EQ(jump::ApplyFlightKey(s, '+', rate), KeyEffect::RateRaised);
  EXPECT_EQ(rate, 0);
  EXPECT_EQ(jump::ApplyFlightKey(s, '-', rate), KeyEffect::None);
  EXPECT_EQ(rate, 0);
  rate = 20;
  EXPECT_EQ(jump::ApplyFlightKey(s, '-', rate), KeyEffect::RateLowered);
  EXPECT_EQ(rate, 19);
}

TEST(OtherKeys, F10QuitsAndTheRestDoNothing) {
  JumpState s = OnHill(0);
  uint8_t rate = 20;
  EXPECT_EQ(jump::ApplyFlightKey(s, keycode::kScanF10, rate), KeyEffect::Quit);
  EXPECT_EQ(jump::ApplyFlightKey(s, 'D', rate), KeyEffect::Quit);  // the plain character alike
  for (uint8_t key : {uint8_t{0}, keycode::kEsc, uint8_t{'x'}, keycode::kEnter}) {
    const JumpState before = s;
    EXPECT_EQ(jump::ApplyFlightKey(s, key, rate), KeyEffect::None);
    EXPECT_EQ(s.bodyAngle, before.bodyAngle);
    EXPECT_EQ(s.takeoffPressed, before.takeoffPressed);
  }
  EXPECT_EQ(rate, 20);
}

TEST(Gust, CostsHalfAPointTurnsTheBodyAndLowersTheFallFactor) {
  JumpState s = OnHill(0);
  s.posX = 5;
  s.bodyAngle = 20;
  s.gravityFactor = 1;
  // The second figure turns the body, 20 - 4 = 16 degrees, and the third lowers the fall factor by
  // 9/150, from 1 to 0.94. Half a point is 5 tenths, so 200 becomes 195.
  jump::VerticalStep(s, jump::Gust{true, -4, 9});
  EXPECT_EQ(s.judgeMark[1], 195);
  EXPECT_DOUBLE_EQ(s.bodyAngle, 16);
  EXPECT_DOUBLE_EQ(s.gravityFactor, 1 - 9 / 150.0);
  EXPECT_DOUBLE_EQ(s.flightTime, 0.01);
}

TEST(VerticalStep, OnTheInRunNothingFallsAndInFlightEachFrameDropsFurtherThanTheLast) {
  JumpState s = OnHill(0);
  jump::VerticalStep(s, jump::Gust{});
  EXPECT_EQ(s.posY, 0);
  EXPECT_EQ(s.flightTime, 0);

  JumpState f = OnHill(0);
  f.posX = 1;
  f.bodyAngle = 30;
  f.bodyAngleRad = jump::Radians(30);
  f.gravityFactor = 1;
  // posY grows downwards. Starting from 0 makes the first frame prove that it drops at all.
  double lastDrop = 0;
  for (int frame = 1; frame <= 300; ++frame) {
    const double before = f.posY;
    jump::VerticalStep(f, jump::Gust{});
    ASSERT_GT(f.posY - before, lastDrop) << "frame " << frame;
    lastDrop = f.posY - before;
  }
}

// The same jump on Helsinki with the body steered to just below and just above 5 degrees: what
// the player sees is the distance. Flat in the air the body loses lift and speed every frame.
TEST(FlatPosture, BelowFiveDegreesTheJumpFallsFarShort) {
  // FlyPlan takes no hill: it flies on the one the session has shown, so ShowHill has to come
  // first.
  jump_test::JumpSession session;
  session.ShowHill(0);
  auto distanceAt = [](double angle) {
    jump_test::Plan plan;
    plan.bodyAngle = angle;
    const jump_test::PlannedJump jump = jump_test::FlyPlan(plan);
    EXPECT_TRUE(jump.ended) << angle;
    return jump.distance;
  };
  const int flat = distanceAt(4), upright = distanceAt(6);
  EXPECT_GT(upright - flat, 10) << flat << " m flat, " << upright << " m at 6 degrees";
}

TEST(LandingPosture, TelemarkRisesSlowerAndBothLiftTheFallFactorToOne) {
  JumpState s = OnHill(0);
  // Each call raises the body by 3 degrees for a telemark and by 5 for the other landing, so the
  // three calls give 23, 26 and 31.
  s.landingPressed = 1;
  s.telemark = 1;
  s.bodyAngle = 20;
  s.gravityFactor = 0.995;
  jump::ApplyLandingPosture(s);
  EXPECT_DOUBLE_EQ(s.bodyAngle, 23);
  // The factor gains 0.01 a frame only while it is below 1, so 0.995 passes it once and then stays
  // at 1.005.
  EXPECT_DOUBLE_EQ(s.gravityFactor, 1.005);
  jump::ApplyLandingPosture(s);
  EXPECT_DOUBLE_EQ(s.gravityFactor, 1.005);
  s.telemark = 0;
  jump::ApplyLandingPosture(s);
  EXPECT_DOUBLE_EQ(s.bodyAngle, 31);
  // At 60 degrees the posture is finished: not even a fall factor far below 1 is lifted any more.
  s.bodyAngle = 60;
  s.gravityFactor = 0.5;
  jump::ApplyLandingPosture(s);
  EXPECT_DOUBLE_EQ(s.bodyAngle, 60);
  EXPECT_DOUBLE_EQ(s.gravityFactor, 0.5);
}

TEST(FlightEnd, EscTheHipBelowRowTwoHundredOrTheSlopeUnderTheFoot) {
  JumpState s = OnHill(0);
  s.posX = 10;
  EXPECT_FALSE(jump::FlightEnds(s, 'K'));
  EXPECT_TRUE(jump::FlightEnds(s, keycode::kEsc));
  for (int colour : {6, 11}) {
    s.probeColour = static_cast<int16_t>(colour);
    EXPECT_TRUE(jump::FlightEnds(s, 0));
  }
  // Colour 12 is not slope. It stays set for the checks below, so that only the hip row decides
  // them.
  s.probeColour = 12;
  EXPECT_FALSE(jump::FlightEnds(s, 0));
  s.posY = 58.5;  // hip row Round(175.5) + 25 = 201
  EXPECT_TRUE(jump::FlightEnds(s, 0));
  // 58.3 * 3 = 174.9 rounds to 175, and 175 + 25 = 200 is still allowed: only a row beyond 200
  // ends the flight.
  s.posY = 58.3;  // hip row 200
  EXPECT_FALSE(jump::FlightEnds(s, 0));
}

}  // namespace
