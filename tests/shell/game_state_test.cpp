// SPDX-License-Identifier: GPL-2.0-or-later
// The built-in tables of the game state and their reset at program start.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "state/game_state.h"

namespace {

using shell::game;

// Checks the global `game` record as `shell::ResetGameState` leaves it: jumper names, hills with
// their K-points, teams and the plain settings. The record is shared by the tests of the process,
// so each one calls the reset itself and depends on no running order. The first three read the
// tables straight after a reset, while the last one spoils fields beforehand to show that the
// reset restores or clears them.
TEST(GameState, ComputerJumpersHaveDistinctNamesOfEightToSixteenCharacters) {
  shell::ResetGameState();
  std::set<std::string> names;
  for (int slot = 1; slot <= 49; ++slot) {
    const std::string& name = game.roster[slot];
    EXPECT_GE(name.size(), 8u) << slot << ' ' << name;
    EXPECT_LE(name.size(), 16u) << slot << ' ' << name;
    names.insert(name);
  }
  // The set drops duplicates, so 49 entries from 49 slots mean that no two names are equal.
  EXPECT_EQ(names.size(), 49u);
  EXPECT_EQ(names.count("Hobrik"), 0u);
  EXPECT_EQ(names.count("Trainee"), 0u);
  // Slots 50 and 51 lie outside the loop because their names, of 6 and 7 letters, are below its
  // minimum of 8.
  EXPECT_EQ(game.roster[50], "Hobrik");
  EXPECT_EQ(game.roster[51], "Trainee");
}

TEST(GameState, HillCatalogueHoldsNamesAndKPoints) {
  shell::ResetGameState();
  EXPECT_EQ(game.hillCount, 15);
  EXPECT_EQ(game.hillName[0], "Helsinki");
  EXPECT_EQ(game.hillName[6], "Sao Pa\xA2lo");
  EXPECT_EQ(game.hillName[14], "Moscow");
  // Runs parallel to `hillName`: index 0 is Helsinki with 121, index 14 Moscow with 150.
  const int16_t kPoints[] = {121, 90, 181, 145, 130, 165, 78, 110, 125, 70, 176, 101, 86, 136, 150};
  for (int hill = 0; hill < 15; ++hill) EXPECT_EQ(game.kPoint[hill], kPoints[hill]) << hill;
}

TEST(GameState, TeamCatalogueHasFifteenNamedTeamsWithTheUserTeamLast) {
  shell::ResetGameState();
  std::set<std::string> names;
  for (int team = 1; team <= 15; ++team) {
    EXPECT_FALSE(game.teamName[team].empty()) << team;
    EXPECT_LE(game.teamName[team].size(), 23u) << team;
    names.insert(game.teamName[team]);
  }
  EXPECT_EQ(names.size(), 15u);
  EXPECT_EQ(game.teamName[1], "Team Finland");
  EXPECT_EQ(game.teamName[10], "Moscow Millionares");
  EXPECT_EQ(game.teamName[15], "Team Hobrik");
}

TEST(GameState, ResetPutsBackTheBuiltInsAndClearsTheRest) {
  // Each value differs from what the reset must leave, so a field the reset skipped fails its
  // check below.
  game.roster[50] = "Somebody";
  game.roster[3] = "";
  game.teamName[15] = "Renamed";
  game.playerCount = 4;
  game.slowingRate = 77;
  game.trailOn = 1;
  game.bestName[4] = "Old";
  game.bestScore[12] = 40;
  game.recordDist[7] = 115;
  game.inputLine = "5";
  shell::ResetGameState();
  EXPECT_EQ(game.roster[50], "Hobrik");
  EXPECT_EQ(game.roster[3], shell::kRosterNames[3]);
  EXPECT_EQ(game.teamName[15], "Team Hobrik");
  EXPECT_EQ(game.playerCount, 1);
  EXPECT_EQ(game.slowingRate, 0);
  EXPECT_EQ(game.trailOn, 0);
  EXPECT_TRUE(game.bestName[4].empty());
  EXPECT_EQ(game.bestScore[12], 0);
  EXPECT_EQ(game.recordDist[7], 0);
  EXPECT_TRUE(game.inputLine.empty());
}

}  // namespace
