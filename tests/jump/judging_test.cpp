// SPDX-License-Identifier: GPL-2.0-or-later
// Judging with the judges' numbers given: the marks, the dropped high and low taken before the
// limit, the distance points and the jump points.
#include "jump/judging.h"

#include <gtest/gtest.h>

#include <array>

#include "state/jump_state.h"

namespace {

using jump::JumpState;

// Random(3) draws giving judges 2..5 the base mark -0.5, +-0, +0.5.
constexpr int kLess = 2, kSame = 1, kMore = 0;

// The state that GiveStyleMarks works on. Marks are in tenths, and lowMark and highMark begin at
// opposite ends, 200 and 0, so that the judges' marks can pull them down and up. Slot 0 of
// judgeMark belongs to no judge and keeps its 200.
JumpState Landed(int kValue, int distance, bool telemark, bool fallen = false) {
  JumpState s;
  s.kValue = static_cast<int16_t>(kValue);
  s.jumpDistance = static_cast<int16_t>(distance);
  s.telemark = telemark;
  s.fallen = fallen;
  s.judgeMark.fill(200);
  s.lowMark = 200;
  s.highMark = 0;
  return s;
}

TEST(Judging, TelemarkAtTheKPointOfHillZeroGives118Point5) {
  JumpState s = Landed(121, 121, true);
  // One deduction makes the base 195, which judge 1 gets without a draw. The five marks sum to
  // 975; less 200 and 190 that leaves 585, and 600 for the distance makes 1185.
  jump::GiveStyleMarks(s, {kLess, kSame, kMore, kSame});
  EXPECT_EQ(s.judgeMark, (std::array<int16_t, 6>{200, 195, 190, 195, 200, 195}));
  EXPECT_EQ(s.lowMark, 190);
  EXPECT_EQ(s.highMark, 200);
  EXPECT_EQ(jump::JumpPoints(s, false, false), 1185);
}

TEST(Judging, TheOtherLandingCostsTwoPointsForEachCountedMark) {
  JumpState s = Landed(121, 121, false);
  jump::GiveStyleMarks(s, {kLess, kSame, kMore, kSame});
  EXPECT_EQ(s.judgeMark[1], 175);
  EXPECT_EQ(jump::JumpPoints(s, false, false), 1185 - 60);
}

TEST(Judging, AHalfPointAboveTwentyIsDroppedAsTheHighMarkThoughTwentyIsShown) {
  JumpState s = Landed(100, 105, true);
  jump::GiveStyleMarks(s, {kMore, kMore, kMore, kMore});
  EXPECT_EQ(s.judgeMark, (std::array<int16_t, 6>{200, 200, 200, 200, 200, 200}));
  EXPECT_EQ(s.highMark, 205);
  EXPECT_EQ(s.lowMark, 200);
  // Five shown marks of 200 make 1000; taking off 205 and 200 leaves 595, not 600.
  EXPECT_EQ(jump::JumpPoints(s, false, false) - jump::DistancePoints(105, 100), 595);
}

TEST(Judging, AFallTakesTenPointsOffTheBase) {
  JumpState s = Landed(121, 121, true, true);
  jump::GiveStyleMarks(s, {kSame, kSame, kSame, kSame});
  EXPECT_EQ(s.judgeMark[1], 95);
  EXPECT_EQ(jump::JumpPoints(s, false, false), 3 * 95 + 600);
}

TEST(Judging, ABaseBelowZeroShowsZeroesButSubtractsTheNegativeHighAndLow) {
  JumpState s = Landed(121, 20, false, true);
  EXPECT_EQ(jump::DistanceDeductions(20, 121), 21);
  // The base is 200 - 21 * 5 - 100 = -5: the fall's 100 is taken, but not the other landing's 20
  // as well. The draws spread it from -10 to 0; the shown marks sum to 0, so the style is 0 - 0 +
  // 10 = 10.
  jump::GiveStyleMarks(s, {kMore, kSame, kLess, kSame});
  EXPECT_EQ(s.judgeMark, (std::array<int16_t, 6>{200, 0, 0, 0, 0, 0}));
  EXPECT_EQ(s.highMark, 0);
  EXPECT_EQ(s.lowMark, -10);
  const long style = jump::JumpPoints(s, false, false) - jump::DistancePoints(20, 121);
  EXPECT_EQ(style, 10);
}

TEST(Judging, ATestJumpCountsNoMarksAndAnAbandonedJumpNothing) {
  JumpState s = Landed(121, 121, true);
  jump::GiveStyleMarks(s, {kSame, kSame, kSame, kSame});
  // Only the sum of the marks is left out; the high and the low are still subtracted.
  EXPECT_EQ(jump::JumpPoints(s, true, false), 600 - 195 - 195);
  EXPECT_EQ(jump::JumpPoints(s, false, true), 0);
}

TEST(DistanceDeductions, HalfAPointForEachFiveMetresShortOfOnePointOFiveK) {
  struct Case {
    int distance, kValue;
    long deductions;
  };
  // The shortfall against 1.05 K is divided by 5 and rounded: on K 121, 118 m gives 9.05 / 5 =
  // 1.81, so 2, and 121 m gives 1.21, so 1. Beyond 1.05 K it stays at 0.
  const Case cases[] = {{121, 121, 1}, {127, 121, 0}, {140, 121, 0}, {100, 100, 1},
                        {93, 100, 2},  {0, 121, 25},  {118, 121, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(jump::DistanceDeductions(c.distance, c.kValue), c.deductions)
        << c.distance << " m on K " << c.kValue;
  }
}

TEST(DistancePoints, SixtyAtTheKPointAndNegativeShortOfTwoThirds) {
  struct Case {
    int distance, kValue;
    long points;
  };
  // 2K is formed as an integer, then divided as a real.
  const Case cases[] = {{121, 121, 600}, {90, 90, 600},   {91, 90, 620},   {60, 90, 0},
                        {50, 90, -200},  {181, 181, 600}, {20, 121, -902}, {0, 70, -1200}};
  // The points follow 1800 * distance / K - 1200 in tenths: 91 m on K 90 gives 1820 - 1200 = 620.
  for (const Case& c : cases) {
    EXPECT_EQ(jump::DistancePoints(c.distance, c.kValue), c.points)
        << c.distance << " m on K " << c.kValue;
  }
}

}  // namespace
