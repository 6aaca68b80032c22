// SPDX-License-Identifier: GPL-2.0-or-later
// Every hill must play well: a sweep over the take-off point, the body angle and the landing
// moment on every hill picture, reporting the shortest and longest landing that can hold.
// A strong jump must pass the K-point and the supplied hill record.
#include <gtest/gtest.h>

#include <cstdio>

#include "state/game_state.h"
#include "state/hills.h"
#include "support/flight_planner.h"
#include "support/jump_session.h"

namespace {

// The extremes one sweep finds on a hill. The start values lie outside the expected landings, so
// the first one replaces them; if nothing lands, shortest stays 10000 and longestLikely 0, and the
// hill's checks fail. longestPlan belongs to longest, which may be a landing that seldom holds.
struct HillReach {
  int shortest = 10000, longest = 0, longestLikely = 0;
  int flightsLanded = 0, flights = 0;
  jump_test::Plan longestPlan;
};

// A landing that holds at least every other time.
bool Likely(const jump_test::PlannedJump& jump) { return jump.CanLand() && jump.fallRisk < 500; }

// Flies 31 take-off points (0 to 15 m in half metres), 16 angles, 4 landing heights and 2 landing
// styles: 31 * 16 * 4 * 2 = 3968 flights a hill. A finer grid multiplies the running time.
HillReach Sweep(const jump_test::JumpSession& session, int hill) {
  session.ShowHill(hill);
  HillReach reach;
  for (int takeoff = 0; takeoff <= 30; ++takeoff) {
    for (int angle = 0; angle <= 45; angle += 3) {
      for (int height : {3, 6, 10, 15}) {
        for (bool telemark : {true, false}) {
          const jump_test::Plan plan{takeoff * 0.5, static_cast<double>(angle), height, telemark};
          const jump_test::PlannedJump jump = jump_test::FlyPlan(plan);
          ++reach.flights;
          // Such a flight is already counted in flights, so the table's last column shows how
          // forgiving the hill is.
          if (!jump.CanLand()) continue;
          ++reach.flightsLanded;
          reach.shortest = std::min(reach.shortest, jump.distance);
          if (jump.distance > reach.longest) {
            reach.longest = jump.distance;
            reach.longestPlan = plan;
          }
          if (Likely(jump)) reach.longestLikely = std::max(reach.longestLikely, jump.distance);
        }
      }
    }
  }
  return reach;
}

TEST(HillSweep, EveryHillLetsAStrongJumpPassTheKPointAndTheHillRecord) {
  jump_test::JumpSession session;
  std::printf(
      "| hill | K | record | shortest landed | longest landed | longest holding >= 50%% |"
      " longest: take-off m, angle, landing frames, key | landed / flights |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  for (int hill = 0; hill < shell::kHillCount; ++hill) {
    const HillReach reach = Sweep(session, hill);
    const int k = jump::kHillParameters[hill].kValue;
    const int record = shell::game.recordDist[hill];
    const jump_test::Plan& p = reach.longestPlan;
    std::printf("| %d | %d | %d | %d | %d | %d | %.1f, %.0f, %d, %s | %d / %d |\n", hill, k, record,
                reach.shortest, reach.longest, reach.longestLikely, p.takeoffMetres, p.bodyAngle,
                p.landingFrames, p.telemark ? "T" : "R", reach.flightsLanded, reach.flights);
    // longestLikely is compared, not longest, so a distance reached only with a fall risk of 500
    // or more does not count.
    EXPECT_GT(reach.longestLikely, k) << "hill " << hill;
    EXPECT_GT(reach.longestLikely, record) << "hill " << hill;
    // The short end is checked too: on K 121 some landing must come in below 96.8 m.
    EXPECT_LT(reach.shortest, k * 0.8) << "hill " << hill;
  }
}

TEST(HillSweep, WithoutTakeoffEveryHillLandsShort) {
  jump_test::JumpSession session;
  for (int hill = 0; hill < shell::kHillCount; ++hill) {
    session.ShowHill(hill);
    // A take-off point of 0 m stands for no push. On K 121 the limit is 90.75 m, so 90 m passes
    // and 91 m fails.
    const jump_test::PlannedJump jump = jump_test::FlyPlan({0, 15, 8, true});
    const int k = jump::kHillParameters[hill].kValue;
    EXPECT_TRUE(jump.ended) << "hill " << hill;
    EXPECT_LT(jump.distance, k * 0.75) << "hill " << hill;
  }
}

}  // namespace
