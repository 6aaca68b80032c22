// SPDX-License-Identifier: GPL-2.0-or-later
// The game state's reset at program start: the built-in names back, everything else cleared.
// (What the built-in tables hold the player sees on the screens:
// tests/competition/roster_e2e_test.cpp and the hall of fame's test.)
#include <gtest/gtest.h>

#include <string>

#include "state/game_state.h"

namespace {

using shell::game;

TEST(GameState, ResetPutsBackTheBuiltInsAndClearsTheRest) {
  shell::ResetGameState();
  const std::string builtInThird = game.roster[3];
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
  EXPECT_EQ(game.roster[3], builtInThird);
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
