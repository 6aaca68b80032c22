// SPDX-License-Identifier: GPL-2.0-or-later
// The computer jumpers' and computer teams' drawn points, the team competition's hill draw and
// the points tables, checked in-process against the same draws made here from the same seed.
#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "competition/cup.h"
#include "competition/team.h"
#include "pc/runtime.h"
#include "support/in_process.h"

namespace competition_test {
namespace {

using competition::state;
using pc::runtime::Random;

// Starting totals with many values just below and above 100.0, so that falls both hit and miss.
std::array<int16_t, 52> StartingTotals(unsigned seed) {
  // Slot 0 stays 0. The others run from -100 to 199: slot 1 with seed 1 gives 37 + 11 = 48, so
  // -52. The subtraction is unsigned and wraps, and the cast to int16_t brings the negative value
  // back.
  std::array<int16_t, 52> points{};
  for (int i = 1; i <= 51; ++i)
    points[i] = static_cast<int16_t>(((i * 37 + seed * 11) % 300) - 100);
  return points;
}

// The comparison tests seed the generator, make the expected draws themselves, seed it again with
// the same value and let the game code draw. Equal totals then need the same draws, with the same
// bounds, in the same order.
class Simulation : public in_process::InGameDirectory {};

TEST_F(Simulation, ComputerRoundDrawsStylePairsSlotBySlotThenOneFallDrawEach) {
  int fallsSeen = 0;
  for (int players = 1; players <= 4; ++players) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
      shell::game.playerCount = static_cast<uint8_t>(players);
      const auto before = StartingTotals(seed);
      // The players fill the slots from 50 downwards, so two players leave slots 1 to 48 to the
      // computer.
      const int computers = 50 - players;

      pc::test::SetSeed(seed);
      std::array<int16_t, 52> expected = before;
      for (int slot = 1; slot <= computers; ++slot) {
        const int style = Random(200);
        // The bound grows with the slot: slot 1 loses at most 23 tenths of a point here, slot 49
        // at most 1175.
        const int weakness = Random(static_cast<uint16_t>(24 * slot));
        expected[slot] = static_cast<int16_t>(expected[slot] + 1300 - weakness - style);
      }
      // The falls need a pass of their own: drawing them in the loop above would mix them with the
      // style pairs and change every later number.
      for (int slot = 1; slot <= computers; ++slot) {
        // The draw stands left of && so that it is made for each slot, also for one whose total is
        // too low to fall. Swapping the two tests would skip draws and shift the sequence.
        if (Random(300) == 10 && expected[slot] > 1000) {
          expected[slot] -= 300;
          ++fallsSeen;
        }
      }
      // Taken before the generator is seeded again, which would lose the position it had reached.
      const uint16_t nextDraw = Random(60000);

      pc::test::SetSeed(seed);
      state.eventPoints = before;
      competition::SimulateComputerRound();
      ASSERT_EQ(state.eventPoints, expected) << players << " players, seed " << seed;
      // Exactly 2 M + M draws were made: the generator is where the independent run left it.
      ASSERT_EQ(Random(60000), nextDraw) << players << " players, seed " << seed;
    }
  }
  EXPECT_GT(fallsSeen, 0) << "the seeds must include a fall";
}

TEST_F(Simulation, ComputerRoundLeavesThePlayersSlotsAndTheTraineeAlone) {
  shell::game.playerCount = 4;
  pc::test::SetSeed(3);
  state.eventPoints = StartingTotals(3);
  const auto before = state.eventPoints;
  competition::SimulateComputerRound();
  // With four players the computers end at slot 46; slots 47 to 50 are the players' and 51 is the
  // trainee's.
  for (int slot = 47; slot <= 51; ++slot) EXPECT_EQ(state.eventPoints[slot], before[slot]) << slot;
  EXPECT_EQ(state.eventPoints[0], before[0]);
  for (int slot = 1; slot <= 46; ++slot) {
    // At most 130.0 a round; at least 130.0 - 19.9 - 2.4 x slot, and 30.0 less after a fall.
    const int gained = state.eventPoints[slot] - before[slot];
    EXPECT_LE(gained, 1300) << slot;
    EXPECT_GE(gained, 1300 - 199 - (24 * slot - 1) - 300) << slot;
  }
}

TEST_F(Simulation, ComputerTeamsDrawThreeTimesPerTeamInTeamOrder) {
  int fallsSeen = 0;
  for (int16_t member = 1; member <= 4; ++member) {
    for (unsigned seed = 1; seed <= 80; ++seed) {
      const auto before = StartingTotals(seed);

      pc::test::SetSeed(seed);
      std::array<int16_t, 52> expected = before;
      for (int team = 1; team <= 14; ++team) {
        const int style = Random(200);
        // Later members have a smaller bound: for team 14 it is 14 * 3 * 28 = 1176 with member 1
        // and 0 with member 4. The call is made even with a bound of 0.
        const int weakness = Random(static_cast<uint16_t>(team * (4 - member) * 28));
        expected[team] = static_cast<int16_t>(expected[team] + 1300 - weakness - style);
        // Here the fall draw follows each team's own pair at once, unlike the computer round with
        // its second pass.
        if (Random(200) == 77 && expected[team] > 1000) {
          expected[team] -= 300;
          ++fallsSeen;
        }
      }
      const uint16_t nextDraw = Random(60000);

      pc::test::SetSeed(seed);
      state.eventPoints = before;
      state.teamMember = member;
      competition::SimulateComputerTeams();
      ASSERT_EQ(state.eventPoints, expected) << "member " << member << ", seed " << seed;
      ASSERT_EQ(Random(60000), nextDraw) << "member " << member << ", seed " << seed;
    }
  }
  EXPECT_GT(fallsSeen, 0) << "the seeds must include a fall";
}

TEST_F(Simulation, FourthMembersOfAllComputerTeamsAreEquallyStrong) {
  pc::test::SetSeed(5);
  state.teamMember = 4;
  competition::SimulateComputerTeams();
  for (int team = 1; team <= 14; ++team) {
    // The weakness bound is 0 for member 4, so style and a fall are the sole losses. The limits
    // apply to totals, not gains, and so need points that start at 0.
    EXPECT_GE(state.eventPoints[team], 1300 - 199 - 300) << team;
    EXPECT_LE(state.eventPoints[team], 1300) << team;
  }
  EXPECT_EQ(state.eventPoints[15], 0);
}

TEST_F(Simulation, SixDifferentHillsInTheOrderDrawn) {
  bool lastHillFirst = false;
  for (unsigned seed = 1; seed <= 200; ++seed) {
    pc::test::SetSeed(seed);
    std::vector<int> expected;
    while (expected.size() < 6) {
      const int hill = Random(15);
      // A repeated hill is dropped but its draw is spent, so the number of draws varies with the
      // seed.
      if (std::find(expected.begin(), expected.end(), hill) == expected.end())
        expected.push_back(hill);
    }
    pc::test::SetSeed(seed);
    competition::DrawTeamHills();
    const std::vector<int> drawn(state.teamHills.begin(), state.teamHills.end());
    ASSERT_EQ(drawn, expected) << "seed " << seed;
    ASSERT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), 6u);
    // Hills count from 0, so 14 is the fifteenth.
    lastHillFirst = lastHillFirst || drawn[0] == 14;
  }
  EXPECT_TRUE(lastHillFirst) << "hill 15 can be the first event";
}

}  // namespace
}  // namespace competition_test
