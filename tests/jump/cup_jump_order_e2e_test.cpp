// SPDX-License-Identifier: GPL-2.0-or-later
// The cup's jump order with real jumps: a player who flies well in event 1 stands ahead in the
// situation and so jumps last in the next event, after the player who gave up his jumps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "state/hills.h"
#include "support/flight_planner.h"
#include "support/game_run.h"
#include "support/jump_session.h"

namespace {

using jump_test::Plan;
using jump_test::PlannedJump;

// The longest jump on hill 0 that lands with a low fall risk.
std::optional<PlannedJump> StrongJumpOnHillZero() {
  jump_test::JumpSession session;
  session.ShowHill(0);
  std::optional<PlannedJump> best;
  for (double takeoff : {3.0, 4.0, 5.0, 6.0, 7.0}) {
    for (double angle : {5.0, 7.0, 9.0, 12.0}) {
      const PlannedJump jump = jump_test::FlyPlan(Plan{takeoff, angle, 10, true});
      if (!jump.CanLand() || jump.fallRisk > 20) continue;
      if (!best || jump.distance > best->distance) best = jump;
    }
  }
  return best;
}

// The jump screen that waits at "Ready..." for event `event`'s first jumper.
const e2e::Snapshot* FirstReadyOfEvent(const e2e::GameRun& run, int event) {
  for (const e2e::Snapshot& s : run.snapshots) {
    if (s.graphics && s.Contains("Ready...") && s.Contains("Event: " + std::to_string(event)))
      return &s;
  }
  return nullptr;
}

TEST(CupJumpOrder, TheLeaderAfterAnEventJumpsLastInTheNext) {
  const std::optional<PlannedJump> jump = StrongJumpOnHillZero();
  ASSERT_TRUE(jump) << "no landing jump found on hill 0: the picture or the physics changed";
  const std::string good = jump_test::KeyScript(*jump, 1) + "x";
  const std::string givenUp = "<esc>x";
  // Event 1, round 1: First flies, Second gives up. Round 2 follows the places: Second (last
  // after round 1) jumps first and gives up again, First flies. Then the scoreboard and the
  // situation; event 2's first "Ready..." is abandoned with F10 and 8 leaves the game.
  const std::string keys =
      "1\n" + good + givenUp + "x" + givenUp + good + "x" + "x" + "<f10>" + "8\n";
  const e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"First", "Second"}, 20));
  // The computer jumpers are strong: with this seed two good jumps reach the first fifteen
  // (with some seeds they do not, and the situation then lists neither player).
  e2e::RunOptions options;
  options.seed = 2;
  const e2e::GameRun run = dir.Run(keys, options);
  ASSERT_EQ(run.exitCode, 0);

  const e2e::Snapshot* situation = run.Find("THE SITUATION after 1 events");
  ASSERT_NE(situation, nullptr);
  bool firstStands = false, secondStands = false;
  for (const std::string& row : situation->rows) {
    firstStands = firstStands || row.find(". First") != std::string::npos;
    secondStands = secondStands || row.find(". Second") != std::string::npos;
  }
  ASSERT_TRUE(firstStands) << "First did not reach the first fifteen";
  EXPECT_FALSE(secondStands);

  const e2e::Snapshot* event2 = FirstReadyOfEvent(run, 2);
  ASSERT_NE(event2, nullptr);
  EXPECT_EQ(event2->Row(18).rfind("Second", 0), 0u) << event2->Row(18);
}

}  // namespace
