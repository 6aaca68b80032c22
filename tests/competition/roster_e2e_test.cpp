// SPDX-License-Identifier: GPL-2.0-or-later
// The game's own jumpers and teams as the player meets them: fifty names on a cup scoreboard,
// the player's among them, and fifteen teams on a team competition's results.
#include <set>
#include <string>

#include "competition_e2e.h"

namespace competition_e2e {
namespace {

// Plays the whole game with scripted keys and a fixed seed, then reads names back from the
// captured screen by position. Both tests gather the listed places in a set, so a size equal to
// the number of places shows that no name repeats. Membership checks then show that the player's
// entry stands in for a built-in one.
TEST(Roster, TheFirstScoreboardListsFiftyDistinctJumpersWithThePlayerAmongThem) {
  e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Anna"}));
  const e2e::GameRun run = dir.Run("1\n" + kGiveUp, Seed(2));
  Walk walk(run);
  const e2e::Snapshot* board = walk.SkipTo("scoreboard 1 - " + HillName(0) + " - Round 1");
  ASSERT_TRUE(board);
  std::set<std::string> names;
  for (int place = 1; place <= 50; ++place) {
    const std::string name = NameAtPlace(*board, place);
    EXPECT_NE(name, "") << "place " << place;
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 50u);
  EXPECT_EQ(names.count("Anna"), 1u);
  EXPECT_EQ(names.count("Hobrik"), 0u) << "player 1's slot holds the player's name";
  EXPECT_EQ(names.count("Trainee"), 0u) << "the trainee jumps only in free practice";
}

TEST(Roster, TheTeamResultsListFifteenDistinctTeamsWithThePlayersTeamAmongThem) {
  e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Anna", "Bert", "Carl", "Dora"}, 20, "Snow Owls"));
  const e2e::GameRun run = dir.Run("2\n\n " + Repeat(kGiveUp + " ", 7) + kGiveUp, Seed(2));
  const e2e::Snapshot* results = run.Find("--- THE RESULTS ---");
  ASSERT_TRUE(results);
  std::set<std::string> teams;
  for (int place = 1; place <= 15; ++place) {
    const std::string number = std::to_string(place) + ". ";
    // Place 1 is on row 3 and place 15 on row 17.
    const std::string line = Cells(*results, 2, place + 2, 33);
    // Searching backwards from position 0 can match at the start alone, so this tests for a
    // prefix. It must stop the test, since substr below throws on a line shorter than the number.
    ASSERT_EQ(line.rfind(number, 0), 0u) << line;
    teams.insert(Trim(line.substr(number.size())));
  }
  EXPECT_EQ(teams.size(), 15u);
  EXPECT_EQ(teams.count("Snow Owls"), 1u);
  EXPECT_EQ(teams.count("Team Finland"), 1u);
  EXPECT_EQ(teams.count("Team Hobrik"), 0u) << "the player's team takes the last team's place";
}

}  // namespace
}  // namespace competition_e2e
