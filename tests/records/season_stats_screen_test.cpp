// SPDX-License-Identifier: GPL-2.0-or-later
// The season statistics drawn from a competition state set by hand: the cup layout and the
// team layout cell by cell, their colours, the hints and the closing keys.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "records/season_stats.h"
#include "records_fixtures.h"
#include "support/in_process.h"

namespace {

using in_process::BackgroundAt;
using in_process::ColourAt;
using in_process::ReadFile;
using in_process::Returns;

using competition::state;
using records_test::ExpectColours;
using records_test::kBlinkingLightCyan;
using records_test::kBlinkingWhite;
using records_test::kLightCyan;
using records_test::kWhite;
using records_test::kYellow;
using records_test::Padded;
using records_test::Place;
using shell::game;

// In a cup, player p's slots for event e are 1 for points, 2 for the standing after the event and
// 3 for the place. Team events use the same array in another order, see SetMember.
void SetCupEvent(int p, int e, int place, int points, int standing) {
  state.eventStat[p][e][3] = static_cast<int16_t>(place);
  state.eventStat[p][e][1] = static_cast<int16_t>(points);
  state.eventStat[p][e][2] = static_cast<int16_t>(standing);
}

class SeasonStatsScreen : public records_test::RecordsScreen {
 protected:
  // Two players after three events of a cup: Matti falls and starts early in event 1 (no cup
  // points, standing 50 stored), wins event 3 with a hill record; Janne leads after event 2 and
  // gives up a jump in event 3.
  static void ThreeCupEvents() {
    game.playerCount = 2;
    // Players count down from 50 in the roster: player p is at 51 - p, and cupPoints uses the same
    // index. The other arrays here are indexed by p itself.
    game.roster[50] = "Matti";
    game.roster[49] = "Janne";
    state.eventNumber = 3;
    // Row 0 of eventStat belongs to the event, not to a player, and its slot 1 holds the hill.
    // Event 1 gets hill 0, Helsinki, and event 3 gets hill 2, Monaco.
    for (int e = 1; e <= 3; ++e) state.eventStat[0][e][1] = static_cast<int16_t>(e - 1);
    SetCupEvent(1, 1, 40, 0, 50);
    SetCupEvent(1, 2, 2, 26, 3);
    SetCupEvent(1, 3, 1, 30, 1);
    SetCupEvent(2, 1, 5, 11, 5);
    SetCupEvent(2, 2, 1, 30, 1);
    SetCupEvent(2, 3, 12, 4, 2);
    // The indices are event, player and jump. The expected rows show 1 as T, 2 as L, 3 as F, 4 as
    // N and 5 as H.
    state.jumpMark[1][1][1] = 1;
    state.jumpMark[1][1][2] = 3;
    state.jumpMark[2][1][1] = 2;
    state.jumpMark[3][1][2] = 5;
    state.jumpMark[3][2][1] = 4;
    state.jumpMark[3][2][2] = 9;  // not a remark
    // The totals agree with the events set above: 0 + 26 + 30 = 56 for Matti and 11 + 30 + 4 = 45
    // for Janne.
    state.cupPoints[50] = 56;
    state.cupPoints[49] = 45;
    state.playerPlace[1] = 1;
    state.playerPlace[2] = 2;
  }
};

TEST_F(SeasonStatsScreen, CupLayoutCellByCell) {
  ThreeCupEvents();
  ASSERT_FALSE(Returns("", records::ShowSeasonStats));
  EXPECT_EQ(Row(1), Padded(U"                  --- HOBRIK'S CUP STATISTICS ---"));
  EXPECT_EQ(Row(2), std::u32string(80, U'*'));
  EXPECT_EQ(Row(3), Place({{16, U"Matti"}, {33, U"Janne"}}));
  EXPECT_EQ(Row(4), Padded(U"   Event       Pl. Pts HC  12   Pl. Pts HC  12"));
  // Event e is on row e + 4. Matti's stored standing of 50 comes out as a dash because he has no
  // points yet. His marks for the first and second jump are in columns 28 and 29, under the 1 and
  // 2 of the heading.
  EXPECT_EQ(Row(5), Place({{1, U"1. Helsinki"},
                           {16, U"40."},
                           {19, U"  0"},
                           {24, U" -"},
                           {28, U"T"},
                           {29, U"F"},
                           {33, U" 5."},
                           {36, U" 11"},
                           {41, U" 5."}}));
  EXPECT_EQ(Row(6), Place({{1, U"2. Frankfurt"},
                           {16, U" 2."},
                           {19, U" 26"},
                           {24, U" 3."},
                           {28, U"L"},
                           {33, U" 1."},
                           {36, U" 30"},
                           {41, U" 1."}}));
  // Janne's first-jump mark N is in column 45, which is 28 + 17. The 9 stored for the second jump
  // leaves column 46 blank.
  EXPECT_EQ(Row(7), Place({{1, U"3. Monaco"},
                           {16, U" 1."},
                           {19, U" 30"},
                           {24, U" 1."},
                           {29, U"H"},
                           {33, U"12."},
                           {36, U"  4"},
                           {41, U" 2."},
                           {45, U"N"}}));
  // The rule and the totals move down with the number of events, to rows 5 + 3 and 6 + 3 here.
  EXPECT_EQ(Row(8), std::u32string(80, U'-'));
  EXPECT_EQ(Row(9),
            Place({{1, U"Total:"}, {19, U" 56"}, {24, U" 1."}, {36, U" 45"}, {41, U" 2."}}));
  for (int row = 10; row <= 24; ++row) EXPECT_EQ(Row(row), Padded(U"")) << row;
  EXPECT_EQ(Row(25), Padded(U"ESC - bails out"));
  // The running totals of event 0.
  EXPECT_EQ(state.eventStat[1][0][1], 56);
  // Drawing the screen also writes to the state: slot 1 of event 0 holds each player's total
  // afterwards.
  EXPECT_EQ(state.eventStat[2][0][1], 45);
}

TEST_F(SeasonStatsScreen, CupLayoutColours) {
  ThreeCupEvents();
  ASSERT_FALSE(Returns("", records::ShowSeasonStats));
  // The columns point at a printed character, not at a leading blank. " 30" starts in column 19,
  // for example, so its last digit is checked in column 21.
  ExpectColours({
      {1, 1, kWhite, 2, "heading"},
      {16, 3, kYellow, 2, "player name"},
      {1, 5, kYellow, 2, "event title"},
      {17, 5, kLightCyan, 2, "place, not won"},
      {21, 7, kWhite, 2, "points of a win"},
      {17, 7, kWhite, 2, "place of a win"},
      {25, 7, kBlinkingWhite, 2, "standing while leading"},
      {42, 6, kBlinkingWhite, 2, "standing while leading"},
      {42, 7, kLightCyan, 2, "standing, not leading"},
      {25, 5, kLightCyan, 2, "no points yet"},
      {28, 5, kLightCyan, 2, "early take-off"},
      {29, 7, kBlinkingLightCyan, 2, "hill record"},
      {45, 7, kLightCyan, 2, "gave up"},
      {1, 8, kWhite, 2, "rule"},
      {1, 9, kWhite, 2, "Total:"},
      {21, 9, kBlinkingWhite, 2, "total of the cup leader"},
      {38, 9, kWhite, 2, "total of another"},
      {1, 25, kWhite, 7, "hint"},
  });
  // The grey bar of the hint goes on far beyond its text, up to column 79.
  EXPECT_EQ(BackgroundAt(79, 25), 7);
  EXPECT_EQ(BackgroundAt(80, 25), 2);  // 79 blanks: the last cell keeps the green
}

TEST_F(SeasonStatsScreen, FourPlayersOfAFinishedCup) {
  // Only the fourth player is filled in; the other three show how a player without results looks
  // in a finished cup.
  game.playerCount = 4;
  game.roster[47] = "Dora";
  state.eventNumber = 15;
  for (int e = 1; e <= 15; ++e) state.eventStat[0][e][1] = static_cast<int16_t>(e - 1);
  // Player 4's fields start 3 * 17 = 51 columns right of player 1's, so the second-jump mark falls
  // in column 80, the last one on the screen.
  SetCupEvent(4, 15, 3, 16, 7);
  state.jumpMark[15][4][2] = 5;
  state.cupPoints[47] = 16;
  state.playerPlace[4] = 7;
  ASSERT_FALSE(Returns("", records::ShowSeasonStats));
  // Offset 66 is column 67, and 14 cells remain up to the edge of the screen.
  EXPECT_EQ(Row(3).substr(66), Padded(U"Dora", 14));
  EXPECT_EQ(Row(19), Place({{1, U"15. Moscow"},
                            {16, U" 0."},
                            {19, U"  0"},
                            {24, U" -"},
                            {33, U" 0."},
                            {36, U"  0"},
                            {41, U" -"},
                            {50, U" 0."},
                            {53, U"  0"},
                            {58, U" -"},
                            {67, U" 3."},
                            {70, U" 16"},
                            {75, U" 7."},
                            {80, U"H"}}));
  EXPECT_EQ(Row(20), std::u32string(80, U'-'));
  // With 15 events the rule is on row 20 and the totals on row 21.
  EXPECT_EQ(Row(21).substr(66), Padded(U"    16   7.", 14));
  EXPECT_EQ(Row(25), Padded(U""));  // no hint after the last event
}

// In team mode slots 0 and 1 hold the places after the first and second jump, and slots 2 and 3
// the points of those jumps in tenths, so 1234 is shown as 123.4. The arguments go jump by jump,
// which is not the order of the slots.
void SetMember(int m, int e, int place1, int points1, int place2, int points2) {
  state.eventStat[m][e][0] = static_cast<int16_t>(place1);
  state.eventStat[m][e][2] = static_cast<int16_t>(points1);
  state.eventStat[m][e][1] = static_cast<int16_t>(place2);
  state.eventStat[m][e][3] = static_cast<int16_t>(points2);
}

class TeamStatsScreen : public records_test::RecordsScreen {
 protected:
  // Event 1: the team withdrew after member 2's first-round jump. Event 2: a good one.
  static void TwoTeamEvents() {
    state.teamMode = 1;
    game.playerCount = 4;
    game.roster[50] = "Anna";
    game.roster[49] = "Bert";
    game.roster[48] = "Carl";
    game.roster[47] = "Dora";
    game.teamName[15] = "Team Hobrik";
    state.eventNumber = 2;
    // For a team event, row 0 holds the cup standing in slot 0, the hill in slot 1 and the team's
    // points in slot 2. Hill 5 is Cape Town.
    state.eventStat[0][1][1] = 5;
    state.eventStat[0][1][2] = 0;
    state.eventStat[0][1][0] = 6;  // stored, but no team points yet
    SetMember(1, 1, 4, 800, 15, 0);
    SetMember(2, 1, 15, 1000, 15, 0);
    SetMember(3, 1, 15, 0, 15, 0);
    SetMember(4, 1, 15, 0, 15, 0);
    for (int m = 1; m <= 4; ++m) {
      // Member 1 did jump in the first round, so only members 2 to 4 get the mark there, while all
      // four have it in the second.
      if (m >= 2) state.jumpMark[1][m][1] = 4;
      state.jumpMark[1][m][2] = 4;
    }
    state.eventStat[0][2][1] = 7;
    state.eventStat[0][2][2] = 12;
    state.eventStat[0][2][0] = 1;
    // The negative value tests the sign in the five-cell points field: -74 must come out as "
    // -7.4".
    SetMember(1, 2, 3, 1234, 2, -74);
    SetMember(2, 2, 1, 1150, 1, 5);
    SetMember(3, 2, 1, 999, 1, 1000);
    SetMember(4, 2, 1, 1050, 1, 1002);
    state.jumpMark[2][1][1] = 5;
    state.jumpMark[2][3][2] = 3;
    state.jumpMark[2][4][1] = 1;
  }
};

TEST_F(TeamStatsScreen, TeamLayoutCellByCell) {
  TwoTeamEvents();
  ASSERT_FALSE(Returns("", records::ShowSeasonStats));
  EXPECT_EQ(Row(1), Padded(U"              --- TEAM STATISTICS \u00E1 la Team Hobrik ---"));
  EXPECT_EQ(Row(2), std::u32string(80, U'+'));
  EXPECT_EQ(Row(3), Place({{15, U"Anna"}, {32, U"Bert"}, {49, U"Carl"}, {66, U"Dora"}}));
  // This text is compared without Padded, so it has to be exactly 80 cells long: 14 before the
  // first member, three groups of 17 and a last one of 15.
  EXPECT_EQ(Row(4),
            U"   Event      Pla. Pts   Why?  Pla. Pts   Why?  Pla. Pts   Why?  Pla. Pts   Why?");
  // Each event takes three rows: first jump, second jump and summary. Event e starts on row 3 * e
  // + 2, which gives 5 and 8 here. Zero points are shown without a digit before the point, as "
  // .0".
  EXPECT_EQ(Row(5), Place({{1, U"1. Cape Town"},
                           {15, U" 4."},
                           {20, U" 80.0"},
                           {32, U"15."},
                           {37, U"100.0"},
                           {44, U"N"},
                           {49, U"15."},
                           {54, U"   .0"},
                           {61, U"N"},
                           {66, U"15."},
                           {71, U"   .0"},
                           {78, U"N"}}));
  // The second jump leaves column 1 empty, as the event's title stands only on its first row.
  EXPECT_EQ(Row(6), Place({{15, U"15."},
                           {20, U"   .0"},
                           {27, U"N"},
                           {32, U"15."},
                           {37, U"   .0"},
                           {44, U"N"},
                           {49, U"15."},
                           {54, U"   .0"},
                           {61, U"N"},
                           {66, U"15."},
                           {71, U"   .0"},
                           {78, U"N"}}));
  // The event's place is member 4's place after the second jump, here 15. The stored cup standing
  // of 6 is shown as a dash while the team has no points.
  EXPECT_EQ(Row(7), Place({{15, U"Place: 15."}, {32, U"Cup: -"}, {49, U"Total points: 0"}}));
  EXPECT_EQ(Row(8), Place({{1, U"2. Caracas"},
                           {15, U" 3."},
                           {20, U"123.4"},
                           {27, U"H"},
                           {32, U" 1."},
                           {37, U"115.0"},
                           {49, U" 1."},
                           {54, U" 99.9"},
                           {66, U" 1."},
                           {71, U"105.0"},
                           {78, U"T"}}));
  EXPECT_EQ(Row(9), Place({{15, U" 2."},
                           {20, U" -7.4"},
                           {32, U" 1."},
                           {37, U"   .5"},
                           {49, U" 1."},
                           {54, U"100.0"},
                           {61, U"F"},
                           {66, U" 1."},
                           {71, U"100.2"}}));
  // The total runs over the events so far: 0 + 12 = 12.
  EXPECT_EQ(Row(10), Place({{15, U"Place: 1."}, {32, U"Cup: 1."}, {49, U"Total points: 12"}}));
  for (int row = 11; row <= 24; ++row) EXPECT_EQ(Row(row), Padded(U"")) << row;
  EXPECT_EQ(Row(25), Padded(U"ESC - bails out"));
  // The team's running total is left in slot 1 of event 0, in row 0 of the array.
  EXPECT_EQ(state.eventStat[0][0][1], 12);
}

TEST_F(TeamStatsScreen, TeamLayoutColours) {
  TwoTeamEvents();
  ASSERT_FALSE(Returns("", records::ShowSeasonStats));
  // Column 37 is the first cell after "Cup: ", so it tests the standing apart from its label,
  // which has a colour of its own.
  ExpectColours({
      {1, 4, kWhite, 2, "column heads"},
      {15, 3, kYellow, 2, "member name"},
      {1, 8, kYellow, 2, "event title"},
      {16, 8, kLightCyan, 2, "place after the jump, not leading"},
      {33, 8, kWhite, 2, "place 1 after the jump"},
      {33, 9, kWhite, 2, "place 1 after the second jump"},
      {22, 8, kLightCyan, 2, "jump points"},
      {27, 8, kBlinkingLightCyan, 2, "hill record"},
      {44, 5, kLightCyan, 2, "withdrawn"},
      {15, 7, kYellow, 2, "event place, not first"},
      {15, 10, kWhite, 2, "event place first"},
      {32, 7, kYellow, 2, "Cup: without the lead"},
      {37, 7, kWhite, 2, "no standing yet"},
      {32, 10, kWhite, 2, "Cup: while leading"},
      {37, 10, kBlinkingWhite, 2, "standing while leading"},
      {49, 10, kYellow, 2, "total points"},
  });
}

TEST_F(TeamStatsScreen, SixthEventHeadsTheTotalsAndDropsTheHint) {
  state.teamMode = 1;
  game.playerCount = 4;
  state.eventNumber = 6;
  // The hill slot is not set and stays 0, so the sixth event is titled Helsinki. Ten points in
  // each of six events give the total of 60.
  for (int e = 1; e <= 6; ++e) state.eventStat[0][e][2] = 10;
  state.eventStat[0][6][0] = 2;
  // Member 4's place after the second jump, which the summary row shows as the team's place.
  state.eventStat[4][6][1] = 3;
  ASSERT_FALSE(Returns("", records::ShowSeasonStats));
  // Event 6 starts on row 3 * 6 + 2 = 20, which puts its summary on row 22 and the closing rule on
  // row 23.
  EXPECT_EQ(Row(20), Place({{1, U"6. Helsinki"},
                            {15, U" 0."},
                            {20, U"   .0"},
                            {32, U" 0."},
                            {37, U"   .0"},
                            {49, U" 0."},
                            {54, U"   .0"},
                            {66, U" 0."},
                            {71, U"   .0"}}));
  EXPECT_EQ(
      Row(22),
      Place({{1, U"TOTAL:"}, {15, U"Place: 3."}, {32, U"Cup: 2."}, {49, U"Total points: 60"}}));
  EXPECT_EQ(Row(23), std::u32string(80, U'='));
  EXPECT_EQ(ColourAt(1, 22), kWhite);
  EXPECT_EQ(Row(24), Padded(U""));
  EXPECT_EQ(Row(25), Padded(U""));
}

// lastKey is the code expected in game.lastKey at the end. For keys such as F10 and the up arrow
// that is their second code, 68 and 72.
struct ClosingKey {
  const char* keys;
  uint8_t lastKey;
  bool quits;
  bool saves;
  // GoogleTest finds this function through the argument's type and prints the keys for a failed
  // case instead of the raw bytes of the struct.
  friend void PrintTo(const ClosingKey& key, std::ostream* out) { *out << key.keys; }
};

// RecordsScreen is already a testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SeasonStatsKeys : public records_test::RecordsScreen,
                        public testing::WithParamInterface<ClosingKey> {};

TEST_P(SeasonStatsKeys, CloseTheScreen) {
  const ClosingKey& key = GetParam();
  // No players or events are set, so the keys are tested on an empty table. True means that the
  // screen returned before the script ran out.
  EXPECT_TRUE(Returns(key.keys, records::ShowSeasonStats));
  EXPECT_EQ(game.lastKey, key.lastKey);
  // Among these keys, F10 alone sets quitCompetition; the others just close the screen.
  EXPECT_EQ(state.quitCompetition, key.quits ? 1 : 0);
  EXPECT_EQ(std::filesystem::exists("stats"), key.saves);
  if (key.saves) {
    EXPECT_EQ(Row(25), Padded(U"Screen saved in to file: STATS"));
    const std::string file = ReadFile("stats");
    ASSERT_EQ(file.size(), 2050u);
    // The dump was taken before the confirmation: its last row is the hint.
    EXPECT_EQ(file.substr(2 + 24 * 82, 80), "ESC - bails out" + std::string(65, ' '));
  }
}

// Saving does not close the screen, so the saving cases need a second key, and lastKey is that
// second one.
INSTANTIATE_TEST_SUITE_P(
    Keys, SeasonStatsKeys,
    testing::Values(ClosingKey{"x", 'x', false, false}, ClosingKey{"<esc>", 27, false, false},
                    ClosingKey{"<f10>", 68, true, false}, ClosingKey{"<up>", 72, false, false},
                    ClosingKey{"Sx", 'x', false, true}, ClosingKey{"sy", 'y', false, true},
                    ClosingKey{"<del>z", 'z', false, true}));

}  // namespace
