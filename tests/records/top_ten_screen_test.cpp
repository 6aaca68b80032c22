// SPDX-License-Identifier: GPL-2.0-or-later
// The top-ten and best-teams updates with their screens: players tried in order, one screen per
// entry, the matching rows in white and the blinking cheer.
#include <gtest/gtest.h>

#include <string>

#include "records/top_ten.h"
#include "records_fixtures.h"
#include "support/in_process.h"

namespace {

using in_process::BackgroundAt;
using in_process::ColourAt;
using in_process::Returns;

using competition::state;
using records_test::Ascii;
using records_test::kBlinkingWhite;
using records_test::kWhite;
using records_test::kYellow;
using records_test::Place;
using shell::game;

// Checks how points from a finished competition enter the top-ten and best-teams tables, and what
// stands on the screen when they do. SetUp fills a ten-entry table and gives two players 120
// points each; a test alters that state, runs an update on a string of keys through Returns, then
// reads the screen and the table. A false result means the update was still waiting when the keys
// ran out, which leaves its screen up to be read; a true one means it ran to its end.
class TopTenScreen : public records_test::RecordsScreen {
 protected:
  void SetUp() override {
    RecordsScreen::SetUp();
    // Entries count from 1, so index 0 is filler. The scores fall strictly, which puts 120 points
    // between B's 150 and C's 100, at entry 3.
    const int scores[11] = {0, 200, 150, 100, 90, 80, 70, 60, 50, 40, 30};
    for (int i = 1; i <= 10; ++i) {
      game.bestName[i] = std::string(1, static_cast<char>('A' + i - 1));
      game.bestPlace[i] = static_cast<uint8_t>(i);
      game.bestScore[i] = static_cast<int16_t>(scores[i]);
    }
    game.playerCount = 2;
    // Player 1 sits in slot 50 and player 2 in slot 49 of both roster and cupPoints, but
    // playerPlace is indexed by the player number itself.
    game.roster[50] = "Matti";
    game.roster[49] = "Janne";
    state.cupPoints[50] = 120;
    state.cupPoints[49] = 120;
    state.playerPlace[1] = 4;
    state.playerPlace[2] = 5;
  }

  // Entry i of the top-ten screen: screen row i + 8, the window starting in column 20.
  static std::u32string EntryRow(int i, const std::string& name, int place, int score) {
    std::string number = std::to_string(i);
    if (number.size() < 2) number.insert(0, " ");
    std::string placeText = std::to_string(place), scoreText = std::to_string(score);
    // The place may have at most two characters and the score three: the padding count is unsigned
    // and would wrap round for longer text.
    placeText.insert(0, 2 - placeText.size(), ' ');
    scoreText.insert(0, 3 - scoreText.size(), ' ');
    return Place(
        {{20, Ascii(" " + number + ". " + name)}, {44, Ascii(placeText)}, {51, Ascii(scoreText)}});
  }
  // Column 21 is the tens digit of the entry number, a blank for entries 1 to 9, but the cell
  // still carries the row's colour.
  static int EntryColour(int i) { return ColourAt(21, i + 8); }
};

TEST_F(TopTenScreen, FirstPlayerEntersBelowTheEqualScoreAndIsShownInWhite) {
  game.bestScore[3] = 120;  // the older 120 stays ahead
  ASSERT_FALSE(Returns("", records::UpdateTopTen));

  EXPECT_EQ(Row(5), Place({{20, U"  Ten of the Greatest - Hobrik's TopTen"}}));
  EXPECT_EQ(Row(7), Place({{20, U"     Name              Place  Score"}}));
  EXPECT_EQ(Row(8), Place({{20, U"  ---------------------------------"}}));
  EXPECT_EQ(Row(11), EntryRow(3, "C", 3, 120));
  EXPECT_EQ(Row(12), EntryRow(4, "Matti", 4, 120));
  EXPECT_EQ(Row(13), EntryRow(5, "D", 4, 90));
  EXPECT_EQ(Row(18), EntryRow(10, "I", 9, 40));  // the old entry 10 is gone
  EXPECT_EQ(Row(20), Place({{20, U"             Hallelujah!"}}));
  // Player 2 is tried only after this screen closes.
  EXPECT_EQ(game.bestName[5], "D");

  EXPECT_EQ(EntryColour(4), kWhite);
  EXPECT_EQ(ColourAt(51, 12), kWhite);
  EXPECT_EQ(EntryColour(3), kYellow);
  EXPECT_EQ(EntryColour(5), kYellow);
  EXPECT_EQ(ColourAt(33, 20), kBlinkingWhite);
  EXPECT_EQ(BackgroundAt(33, 20), 3);
  EXPECT_EQ(BackgroundAt(19, 12), 2);  // green around the cyan panel
  EXPECT_EQ(BackgroundAt(60, 12), 2);
}

TEST_F(TopTenScreen, TwoPlayersWithEqualPointsGetTwoScreensInPlayerOrder) {
  // The one key closes Matti's screen and the run stops at Janne's. Matti already holds entry 3 by
  // then, and an equal score goes below it.
  ASSERT_FALSE(Returns("x", records::UpdateTopTen));
  // The second screen: player 2 below player 1, and only player 2's row in white.
  EXPECT_EQ(Row(11), EntryRow(3, "Matti", 4, 120));
  EXPECT_EQ(Row(12), EntryRow(4, "Janne", 5, 120));
  EXPECT_EQ(EntryColour(3), kYellow);
  EXPECT_EQ(EntryColour(4), kWhite);
  EXPECT_EQ(game.lastKey, 'x');
}

TEST_F(TopTenScreen, EachScreenClosesWithOneKeyAndLeavesTheScreenCyan) {
  EXPECT_TRUE(Returns("xy", records::UpdateTopTen));
  EXPECT_EQ(game.lastKey, 'y');
  EXPECT_EQ(game.bestName[3], "Matti");
  EXPECT_EQ(game.bestName[4], "Janne");
  EXPECT_EQ(game.bestName[10], "H");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), records_test::Padded(U"")) << row;
  EXPECT_EQ(BackgroundAt(1, 1), 3);
  EXPECT_EQ(BackgroundAt(80, 25), 3);
}

TEST_F(TopTenScreen, AnOlderIdenticalEntryIsWhiteToo) {
  game.playerCount = 1;
  // Entry 3 now equals Matti's result in name, place and score, and the new entry lands at 4. Both
  // turn white, so the colour follows what an entry holds and not where it was inserted.
  game.bestName[3] = "Matti";
  game.bestPlace[3] = 4;
  game.bestScore[3] = 120;
  ASSERT_FALSE(Returns("", records::UpdateTopTen));
  EXPECT_EQ(EntryColour(3), kWhite);
  EXPECT_EQ(EntryColour(4), kWhite);
  EXPECT_EQ(EntryColour(2), kYellow);
}

TEST_F(TopTenScreen, NoEntryShowsNoScreen) {
  state.cupPoints[50] = 30;  // equal to entry 10
  state.cupPoints[49] = 0;
  // With no keys to read, a true result proves that no screen waited.
  EXPECT_TRUE(Returns("", records::UpdateTopTen));
  EXPECT_EQ(game.bestName[10], "J");
}

TEST_F(TopTenScreen, TeamEnteringFirstIsNumberOneOnWindowRowSix) {
  const int scores[6] = {0, 60, 50, 40, 30, 20};
  // The teams use entries 11 to 15 of the same arrays as the players, so number 1 on the screen is
  // index 11.
  for (int i = 11; i <= 15; ++i) {
    game.bestName[i] = "Team " + std::to_string(i);
    game.bestPlace[i] = static_cast<uint8_t>(i - 10);
    game.bestScore[i] = static_cast<int16_t>(scores[i - 10]);
  }
  game.teamName[15] = "Flying Finns";
  // 61 beats Team 11's 60, so every old team moves down one: Team 14 ends in entry 15 and Team 15,
  // with 20, is dropped.
  state.cupPoints[15] = 61;
  state.playerPlace[0] = 1;
  ASSERT_FALSE(Returns("", records::UpdateBestTeams));

  // The window starts in column 10 and row 7.
  EXPECT_EQ(Row(8), Place({{10, U"                *** Five teams who kick ass ***"}}));
  EXPECT_EQ(Row(10), Place({{10, U"                Name                    Place Score"}}));
  EXPECT_EQ(Row(11), Place({{10, U"             --------------------------------------"}}));
  EXPECT_EQ(Row(12), Place({{21, U"  1. Flying Finns"}, {51, U" 1"}, {57, U" 61"}}));
  EXPECT_EQ(Row(13), Place({{21, U"  2. Team 11"}, {51, U" 1"}, {57, U" 60"}}));
  EXPECT_EQ(Row(16), Place({{21, U"  5. Team 14"}, {51, U" 4"}, {57, U" 30"}}));
  EXPECT_EQ(Row(18), Place({{10, U"                        Hallelujah!"}}));
  EXPECT_EQ(ColourAt(23, 12), kWhite);
  EXPECT_EQ(ColourAt(23, 13), kYellow);
  EXPECT_EQ(ColourAt(34, 18), kBlinkingWhite);
  EXPECT_EQ(game.bestName[15], "Team 14");
  EXPECT_EQ(game.bestScore[15], 30);
}

TEST_F(TopTenScreen, TeamNotBeatingTheFifthShowsNothing) {
  for (int i = 11; i <= 15; ++i) game.bestScore[i] = 20;
  state.cupPoints[15] = 20;
  EXPECT_TRUE(Returns("", records::UpdateBestTeams));
}

}  // namespace
