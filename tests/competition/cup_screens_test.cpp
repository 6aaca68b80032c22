// SPDX-License-Identifier: GPL-2.0-or-later
// The cup's screens in-process: the three-column layout, the colours, the bottom lines, the
// places written back, the cup points by place and the keys T, ESC and F10.
#include <array>
#include <initializer_list>
#include <string>
#include <utility>

#include "competition/cup.h"
#include "competition/cup_screens.h"
#include "state/screen_writing.h"
#include "support/in_process.h"

namespace competition_test {
namespace {

using in_process::BackgroundAt;
using in_process::ColourAt;
using in_process::Returns;
using in_process::Row;
using in_process::RowWith;

using competition::state;

// Cup points of places 1..15 as the rules of the cup give them.
constexpr std::array<int, 15> kCupPointsByPlace = {30, 25, 22, 20, 18, 16, 14, 12,
                                                   10, 8,  6,  4,  3,  2,  1};

class CupScreens : public in_process::InGameDirectory {
 protected:
  void SetUp() override {
    in_process::InGameDirectory::SetUp();
    shell::game.playerCount = 2;
    shell::game.roster[50] = "Anna";
    shell::game.roster[49] = "Bert";
  }

  // Event places: player 1 (slot 50) first, computer slots 1..14 next, player 2 (slot 49)
  // sixteenth, then slots 15..48.
  static void RankPlayerOneFirstAndPlayerTwoSixteenth() {
    state.eventRanking[1] = 50;
    for (int place = 2; place <= 15; ++place) state.eventRanking[place] = uint8_t(place - 1);
    state.eventRanking[16] = 49;
    for (int place = 17; place <= 50; ++place) state.eventRanking[place] = uint8_t(place - 2);
  }

  // Where place k stands: column 2, 29 or 56, rows 3..22.
  static int PlaceColumn(int place) { return 2 + 27 * ((place - 1) / 20); }
  static int PlaceRow(int place) { return 3 + (place - 1) % 20; }
  static std::string Cells(int column, int row, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
      text += char(pc::console::ScreenChar(row - 1, column - 1 + int(i)));
    }
    return text;
  }
};

TEST_F(CupScreens, CupPointsGoToTheFirstFifteenAndThePlayersEventRecord) {
  state.eventNumber = 3;
  state.cupPoints[3] = 5;  // earlier points: slot 3 ties with slot 1 on 25
  RankPlayerOneFirstAndPlayerTwoSixteenth();
  ASSERT_TRUE(Returns(" ", competition::AwardCupPoints));

  for (int place = 1; place <= 15; ++place) {
    const int slot = state.eventRanking[place];
    EXPECT_EQ(state.cupPoints[slot], kCupPointsByPlace[place - 1] + (slot == 3 ? 5 : 0)) << place;
  }
  for (int place = 16; place <= 50; ++place)
    EXPECT_EQ(state.cupPoints[state.eventRanking[place]], 0);
  EXPECT_EQ(state.eventStat[1][3][1], 30);
  EXPECT_EQ(state.eventStat[2][3][1], 0);

  // The standing: only the fifteen with points, slot 1 before slot 3 on equal points.
  EXPECT_EQ(state.cupStanding[1], 50);
  EXPECT_EQ(state.cupStanding[2], 1);
  EXPECT_EQ(state.cupStanding[3], 3);
  EXPECT_EQ(state.cupStanding[4], 2);
  EXPECT_NE(state.cupStanding[15], 0);
  for (int place = 16; place <= 50; ++place) EXPECT_EQ(state.cupStanding[place], 0) << place;
}

TEST_F(CupScreens, SituationListsTheFifteenTheLeaderInWhiteAndTheLeaderJumpsLastNext) {
  state.eventNumber = 1;
  RankPlayerOneFirstAndPlayerTwoSixteenth();
  ASSERT_TRUE(Returns(" ", competition::AwardCupPoints));

  EXPECT_EQ(Row(1), "                --- THE SITUATION after 1 events ---");
  EXPECT_EQ(Row(2), std::string(80, '*'));
  EXPECT_EQ(Row(3), RowWith({{2, "1. Anna"}, {22, " 30"}}));
  EXPECT_EQ(ColourAt(2, 3), 15);
  EXPECT_EQ(BackgroundAt(2, 3), 4);
  EXPECT_EQ(ColourAt(2, 4), 7);
  EXPECT_EQ(Row(17), RowWith({{2, "15. " + shell::game.roster[14]}, {22, "  1"}}));
  for (int row = 18; row <= 22; ++row) EXPECT_EQ(Row(row), "") << row;
  EXPECT_EQ(Row(25), "ESC - be a quitter, T - sTats");
  EXPECT_EQ(ColourAt(1, 25), 4);
  EXPECT_EQ(BackgroundAt(79, 25), 7);
  EXPECT_EQ(BackgroundAt(80, 25), 4) << "the last cell is never written";

  EXPECT_EQ(state.playerPlace[1], 1);
  EXPECT_EQ(state.playerPlace[2], 49) << "a player outside the standing counts as 51 - p";
  EXPECT_EQ(state.eventStat[1][1][2], 1);
  EXPECT_EQ(state.eventStat[2][1][2], 50);

  state.eventNumber = 2;
  state.roundNumber = -1;
  competition::ComputeJumpOrder();
  EXPECT_EQ(state.jumpOrder[1], 2);
  EXPECT_EQ(state.jumpOrder[2], 1) << "the leader jumps last";
}

TEST_F(CupScreens, ScoreboardFillsTwoColumnsAndTenRowsOfTheThirdWithPlayersInWhite) {
  state.eventNumber = 4;
  state.currentHill = 3;
  state.roundNumber = 2;
  for (int slot = 1; slot <= 50; ++slot) state.eventPoints[slot] = int16_t(1500 - 30 * slot);
  state.eventPoints[49] = 5;     // player 2 on .5: place 49
  state.eventPoints[50] = 1460;  // player 1 second, behind slot 1 (147.0)
  state.eventPoints[48] = -74;   // a computer jumper below zero is still ranked: place 50
  ASSERT_TRUE(Returns(" ", competition::RankEvent));

  EXPECT_EQ(Row(1), "               --- SCOREBOARD --- Event 4 - Casablanca - Round 2");
  EXPECT_EQ(Row(2), std::string(80, '-'));
  for (int place = 1; place <= 50; ++place) {
    const std::string number = std::to_string(place) + ". ";
    EXPECT_EQ(Cells(PlaceColumn(place), PlaceRow(place), number.size()), number) << place;
    const int slot = state.eventRanking[place];
    const std::string points = shell::FormatTenths(state.eventPoints[slot]);
    EXPECT_EQ(Cells(PlaceColumn(place) + 25 - int(points.size()), PlaceRow(place), points.size()),
              points)
        << place;
    const bool player = slot >= 49;
    EXPECT_EQ(ColourAt(PlaceColumn(place), PlaceRow(place)), player ? 15 : 7) << place;
    EXPECT_EQ(BackgroundAt(PlaceColumn(place), PlaceRow(place)), 1) << place;
  }
  for (int row = 13; row <= 22; ++row) EXPECT_EQ(Cells(56, row, 25), std::string(25, ' ')) << row;
  EXPECT_EQ(Cells(56, 11, 9), "49. Bert ");
  EXPECT_EQ(Cells(76, 11, 5), "   .5");
  EXPECT_EQ(Cells(76, 12, 5), " -7.4");
  EXPECT_EQ(Cells(2, 4, 7), "2. Anna");
  EXPECT_EQ(Row(25), "Press a key, man...");
  EXPECT_EQ(ColourAt(1, 25), 1);
  EXPECT_EQ(BackgroundAt(1, 25), 7);

  EXPECT_EQ(state.playerPlace[1], 2);
  EXPECT_EQ(state.playerPlace[2], 49);
  EXPECT_EQ(state.eventStat[1][4][3], 2);
  EXPECT_EQ(state.eventStat[2][4][3], 49);
  EXPECT_EQ(state.quitCompetition, 0);
}

// Totals of -100.0 and lower are six or seven characters wide: in the third column they end
// at the screen's last column like every other total there, each whole on its own row, and
// nothing spills into column 1 of the row below.
TEST_F(CupScreens, ScoreboardKeepsWideNegativeTotalsOfTheThirdColumnOnTheirOwnRows) {
  state.eventNumber = 1;
  state.roundNumber = 1;
  for (int slot = 1; slot <= 50; ++slot) state.eventPoints[slot] = int16_t(1500 - 30 * slot);
  const struct {
    int slot;
    int16_t tenths;
    const char* shown;
  } wide[] = {{40, -999, " -99.9"},  {41, -1000, "-100.0"},   {43, -1234, "-123.4"},
              {45, -9999, "-999.9"}, {47, -10000, "-1000.0"}, {50, -32768, "-3276.8"}};
  for (const auto& w : wide) state.eventPoints[w.slot] = w.tenths;
  ASSERT_TRUE(Returns(" ", competition::RankEvent));

  for (const auto& w : wide) {
    int place = 1;
    while (state.eventRanking[place] != w.slot) ++place;
    ASSERT_GT(place, 40) << w.shown;
    const std::string shown(w.shown);
    EXPECT_EQ(Cells(81 - int(shown.size()), PlaceRow(place), shown.size()), shown) << place;
    const std::string number = std::to_string(place) + ". ";
    EXPECT_EQ(Cells(56, PlaceRow(place), number.size()), number) << place;
  }
  for (int row = 3; row <= 23; ++row) EXPECT_EQ(Cells(1, row, 1), " ") << row;
}

TEST_F(CupScreens, FTenOnTheScoreboardAbandonsTheCup) {
  state.eventNumber = 1;
  ASSERT_TRUE(Returns("<f10>", competition::RankEvent));
  EXPECT_EQ(state.quitCompetition, 1);
  EXPECT_EQ(shell::game.lastKey, 68);
}

struct SituationKey {
  const char* keys;
  int autoStats;
  bool statisticsOpen;
  bool quits;
};

class SituationKeys : public CupScreens, public testing::WithParamInterface<SituationKey> {};

// The statistics wait for a key of their own: a situation that opens them does not return on
// its one key.
TEST_P(SituationKeys, OpenTheStatisticsOnTOrByThemselves) {
  const SituationKey& c = GetParam();
  shell::game.autoStatsOn = uint8_t(c.autoStats);
  state.eventNumber = 2;
  RankPlayerOneFirstAndPlayerTwoSixteenth();
  EXPECT_EQ(Returns(c.keys, competition::AwardCupPoints), !c.statisticsOpen) << c.keys;
  if (!c.statisticsOpen) {
    EXPECT_EQ(state.quitCompetition, c.quits ? 1 : 0) << c.keys;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SituationKeys,
    testing::Values(SituationKey{"t", 0, true, false}, SituationKey{"T", 0, true, false},
                    SituationKey{"x", 0, false, false}, SituationKey{"x", 1, true, false},
                    SituationKey{"<esc>", 1, false, false}, SituationKey{"<f10>", 1, false, true},
                    SituationKey{"<f10>", 0, false, true}));

TEST_F(CupScreens, WithAutomaticStatisticsTheHintHasNoT) {
  shell::game.autoStatsOn = 1;
  state.eventNumber = 2;
  RankPlayerOneFirstAndPlayerTwoSixteenth();
  ASSERT_TRUE(Returns("<esc>", competition::AwardCupPoints));
  EXPECT_EQ(Row(25), "ESC - be a quitter");
  EXPECT_EQ(shell::game.lastKey, 27);
}

TEST_F(CupScreens, FinalResultsInYellowOnCyanThenStatisticsThenTopTen) {
  state.eventNumber = 15;
  RankPlayerOneFirstAndPlayerTwoSixteenth();
  // Player 1 finishes with 30 + 500 points, more than any top-ten entry of the supplied table.
  state.cupPoints[50] = 500;
  shell::game.bestScore[1] = 412;
  // The final results, the statistics, then the top ten for player 1.
  EXPECT_FALSE(Returns("  ", competition::AwardCupPoints)) << "the top ten waits for its key";
  EXPECT_EQ(shell::game.bestName[1], "Anna");
  EXPECT_EQ(shell::game.bestScore[1], 530);
  EXPECT_EQ(shell::game.bestPlace[1], 1);
  EXPECT_EQ(state.eventStat[1][15][2], 1);
  EXPECT_EQ(state.eventStat[2][15][2], 0) << "the final results set no default";
}

// Stopped at its own key: the screen as the player sees it.
TEST_F(CupScreens, FinalResultsAtNaturalWidthPlayersWhiteOthersYellowOnCyan) {
  state.eventNumber = 15;
  state.cupStanding[1] = 3;
  state.cupStanding[2] = 49;
  state.cupPoints[3] = 412;
  state.cupPoints[49] = 7;
  state.playerPlace[1] = 33;
  EXPECT_FALSE(Returns("", competition::ShowFinalResults));

  EXPECT_EQ(Row(1), "                       +++ THE FINAL RESULTS +++");
  EXPECT_EQ(Row(2), std::string(80, '*'));
  EXPECT_EQ(Row(3), RowWith({{2, "1. " + shell::game.roster[3]}, {22, "412"}}));
  EXPECT_EQ(Row(4), RowWith({{2, "2. Bert"}, {22, "7"}}));
  EXPECT_EQ(Row(5), "");
  EXPECT_EQ(Row(25), "") << "no bottom line";
  EXPECT_EQ(ColourAt(2, 3), 14);
  EXPECT_EQ(ColourAt(2, 4), 15);
  EXPECT_EQ(BackgroundAt(2, 4), 3);
  EXPECT_EQ(state.playerPlace[2], 2);
  EXPECT_EQ(state.eventStat[2][15][2], 2);
  EXPECT_EQ(state.playerPlace[1], 33) << "a player without cup points keeps the last place";
}

class CupScreenCursor : public CupScreens, public testing::WithParamInterface<void (*)()> {};

// The three screens wait with the cursor at (2,3), the first place's number.
TEST_P(CupScreenCursor, WaitsOnTheFirstPlace) {
  state.eventNumber = 2;
  state.currentHill = 1;
  state.roundNumber = 1;
  RankPlayerOneFirstAndPlayerTwoSixteenth();
  state.cupStanding[1] = 50;
  state.cupPoints[50] = 30;
  EXPECT_FALSE(Returns("", GetParam()));
  EXPECT_EQ(pc::console::CursorColumn(), 2);
  EXPECT_EQ(pc::console::CursorRow(), 3);
}

INSTANTIATE_TEST_SUITE_P(Screens, CupScreenCursor,
                         testing::Values(competition::ShowScoreboard, competition::ShowSituation,
                                         competition::ShowFinalResults));

// ESC on the situation of event 1: row 25 turns cyan (79 cells) and asks in white.
TEST_F(CupScreens, QuitPromptOnTheBottomRow) {
  shell::game.playerCount = 1;
  EXPECT_FALSE(Returns("<esc>  <esc>  <esc>", competition::RunCup));
  EXPECT_EQ(Row(25), "Had enough of Hobrik's Cup? (y/n):");
  EXPECT_EQ(ColourAt(1, 25), 15);
  EXPECT_EQ(BackgroundAt(1, 25), 3);
  EXPECT_EQ(ColourAt(79, 25), 3);
  EXPECT_EQ(BackgroundAt(79, 25), 3);
  EXPECT_EQ(BackgroundAt(80, 25), 4) << "the last cell is never written";
  EXPECT_EQ(pc::console::CursorColumn(), 36);
  EXPECT_EQ(pc::console::CursorRow(), 25);
}

}  // namespace
}  // namespace competition_test
