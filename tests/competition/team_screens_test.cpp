// SPDX-License-Identifier: GPL-2.0-or-later
// The team screens in-process: the message, name and line-up screens, both headings of the
// results, the withdrawal with S, the team points by place, the standings and the quit prompt.
#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "competition/team.h"
#include "competition/team_screens.h"
#include "support/in_process.h"

namespace competition_test {
namespace {

using in_process::BackgroundAt;
using in_process::ColourAt;
using in_process::Returns;
using in_process::Row;
using in_process::RowWith;

using competition::state;

// Team points of places 1..6 as the rules of the team competition give them.
constexpr std::array<int, 6> kTeamPointsByPlace = {10, 6, 4, 3, 2, 1};

// Puts the game into event 2 of a team competition without playing up to it, so that a test can
// set points or a ranking and call one screen function directly. Returns feeds it keys and gives
// true when the function comes back, or false when it still waits for another key. In the second
// case the screen stays as it was drawn, ready for the cell checks.
class TeamScreens : public in_process::InGameDirectory {
 protected:
  void SetUp() override {
    in_process::InGameDirectory::SetUp();
    shell::game.playerCount = 4;
    // Team 15 is the user's; teams 1 to 14 are the computer's.
    shell::game.teamName[15] = "Snow Owls";
    state.teamMode = 1;
    state.eventNumber = 2;
    // The result headings name this hill as Seattle.
    state.currentHill = 9;
  }
  // Event places 1..15 hold these teams.
  static void RankTeams(std::initializer_list<int> teams) {
    int place = 1;
    // Places count from 1, so element 0 is not written.
    for (int team : teams) state.eventRanking[place++] = uint8_t(team);
  }
};

TEST_F(TeamScreens, TeamPointsGoToTheFirstSixAndOnlyTheyStand) {
  RankTeams({15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
  // Team 2 takes place 3 below, worth 4 points, and so ends with 8.
  state.cupPoints[2] = 4;  // earlier points
  ASSERT_TRUE(Returns(" ", competition::AwardTeamPoints));
  for (int place = 1; place <= 6; ++place) {
    const int team = state.eventRanking[place];
    // The new points are added to the earlier ones, not written over them. The table counts from
    // 0, hence place - 1.
    EXPECT_EQ(state.cupPoints[team], kTeamPointsByPlace[place - 1] + (team == 2 ? 4 : 0)) << place;
  }
  for (int place = 7; place <= 15; ++place)
    EXPECT_EQ(state.cupPoints[state.eventRanking[place]], 0);
  // The first index is 0 for the team as a whole and 1 to 4 for its members; the second is the
  // event. For the team, element 2 holds the points won and element 0 the standing.
  EXPECT_EQ(state.eventStat[0][2][2], 10);
  EXPECT_EQ(state.eventStat[0][2][0], 1) << "the user team's standing";
  EXPECT_EQ(state.playerPlace[0], 1);
  // Team 2 (4 + 4 = 8) overtakes team 1 (6); six teams stand.
  EXPECT_EQ(state.cupStanding[2], 2);
  EXPECT_EQ(state.cupStanding[3], 1);
  // Team 5 came sixth and has a single point, the lowest total that still stands.
  EXPECT_EQ(state.cupStanding[6], 5);
  // A 0 marks the end of the standings.
  EXPECT_EQ(state.cupStanding[7], 0);

  EXPECT_EQ(Row(1), "          --- THE SITUATION OF THE CUP --- after 2 events ---");
  EXPECT_EQ(Row(2), std::string(80, '*'));
  EXPECT_EQ(Row(3), RowWith({{2, "1. Snow Owls"}, {36, "10"}}));
  // The points are right-aligned in two columns, so a single digit has a blank before it.
  EXPECT_EQ(Row(4), RowWith({{2, "2. " + shell::game.teamName[2]}, {36, " 8"}}));
  // The user's team is bright white and the others light grey, which makes it easy to find in the
  // list.
  EXPECT_EQ(ColourAt(2, 3), 15);
  EXPECT_EQ(ColourAt(2, 4), 7);
  EXPECT_EQ(BackgroundAt(2, 3), 4);
  EXPECT_EQ(Row(9), "") << "a team without team points is not listed";
  EXPECT_EQ(Row(25), "ESC - quits the Cup  T - sTatistics");
  EXPECT_EQ(ColourAt(1, 25), 4);
}

TEST_F(TeamScreens, UserTeamOutsideTheSixWinsNothing) {
  RankTeams({1, 2, 3, 4, 5, 6, 15, 7, 8, 9, 10, 11, 12, 13, 14});
  // The award falls back on this value when the team has no points, so it must be set as the
  // results would have left it.
  state.playerPlace[0] = 7;  // its event place from the results
  ASSERT_TRUE(Returns(" ", competition::AwardTeamPoints));
  EXPECT_EQ(state.cupPoints[15], 0);
  EXPECT_EQ(state.eventStat[0][2][2], 0);
  EXPECT_EQ(state.eventStat[0][2][0], 7) << "a team without points keeps its event place";
}

TEST_F(TeamScreens, FinalStandingsInYellowOnCyanThenTheBestTeams) {
  state.eventNumber = 6;
  // Keeps standing and points in agreement: team 15 is first with 15 points and team 1 last with
  // 1.
  for (int team = 1; team <= 15; ++team) state.cupStanding[team] = uint8_t(16 - team);
  for (int team = 1; team <= 15; ++team) state.cupPoints[team] = int16_t(team);
  shell::game.autoStatsOn = 1;
  // The standings, the statistics (by themselves), then the best teams with the user team first.
  EXPECT_FALSE(Returns("  ", competition::ShowTeamStandings)) << "the best teams wait for a key";
  // The list of best teams is already updated when its screen appears, so it can be read while
  // that screen still waits.
  EXPECT_EQ(shell::game.bestName[11], "Snow Owls");
  EXPECT_EQ(shell::game.bestScore[11], 15);
  EXPECT_EQ(shell::game.bestPlace[11], 1);
}

TEST_F(TeamScreens, FinalStandingsScreen) {
  state.eventNumber = 6;
  // Two teams stand here; the zero after them ends the list.
  state.cupStanding[1] = 3;
  state.cupStanding[2] = 15;
  state.cupPoints[3] = 40;
  state.cupPoints[15] = 9;
  EXPECT_FALSE(Returns("", competition::ShowTeamStandings));
  EXPECT_EQ(Row(1), "             === FINAL RESULTS OF THE TEAM COMPETITION ===");
  EXPECT_EQ(Row(3), RowWith({{2, "1. " + shell::game.teamName[3]}, {36, "40"}}));
  EXPECT_EQ(Row(4), RowWith({{2, "2. Snow Owls"}, {36, " 9"}}));
  // After the last event the other teams are yellow instead of grey, while the user's team stays
  // white.
  EXPECT_EQ(ColourAt(2, 3), 14);
  EXPECT_EQ(ColourAt(2, 4), 15);
  EXPECT_EQ(BackgroundAt(2, 4), 3);
  EXPECT_EQ(Row(25), "  T - sTatistics") << "no ESC hint after the last event";
  // The team's final place is stored under event 6 as well as shown.
  EXPECT_EQ(state.eventStat[0][6][0], 2);
}

TEST_F(TeamScreens, ResultsHeadingDuringAndAfterTheEvent) {
  // Teams 1..14 on 100.0 down to 35.0 in steps of 5.0; team 14 below zero; the user team on
  // 90.5 lands third.
  for (int team = 1; team <= 13; ++team) state.eventPoints[team] = int16_t(1050 - 50 * team);
  state.eventPoints[14] = -74;
  // Team 2 has 1050 - 100 = 950 and team 3 has 900, so 905 falls between them.
  state.eventPoints[15] = 905;
  state.teamMember = 1;
  state.roundNumber = 1;
  ASSERT_TRUE(Returns(" ", competition::RankTeamEvent));
  EXPECT_EQ(Row(1), "          --- SCOREBOARD ---     Event 2 - Seattle - Round 1 Jumper 1");
  EXPECT_EQ(Row(2), std::string(80, '-'));
  EXPECT_EQ(Row(3), RowWith({{2, "1. " + shell::game.teamName[1]}, {35, " 100.0"}}));
  EXPECT_EQ(Row(5), RowWith({{2, "3. Snow Owls"}, {35, "  90.5"}}));
  // The team on -74 is last, and its total is printed in tenths with the sign kept.
  EXPECT_EQ(Row(17), RowWith({{2, "15. " + shell::game.teamName[14]}, {35, "  -7.4"}}));
  EXPECT_EQ(ColourAt(2, 5), 15);
  EXPECT_EQ(ColourAt(2, 4), 7);
  EXPECT_EQ(BackgroundAt(2, 5), 1);
  EXPECT_EQ(Row(25), "Won't you press a key... S - sends the team to the next event.");
  EXPECT_EQ(ColourAt(1, 25), 1);
  EXPECT_EQ(state.playerPlace[0], 3);
  // Places are stored by member, event and round, with round 1 at index 0.
  EXPECT_EQ(state.eventStat[1][2][0], 3);

  state.teamMember = 4;
  state.roundNumber = 2;
  // Twice the total of team 1, so the user's team moves from third to first when the teams are
  // ranked again.
  state.eventPoints[15] = 2000;
  ASSERT_TRUE(Returns(" ", competition::RankTeamEvent));
  EXPECT_EQ(Row(1), "            --- THE RESULTS ---  Event 2 - Seattle -");
  // Member 4 in round 2 has an entry of its own, beside member 1's from round 1.
  EXPECT_EQ(state.eventStat[4][2][1], 1);
  EXPECT_EQ(state.playerPlace[0], 1);
}

TEST_F(TeamScreens, SAfterMemberTwoInRoundOneWithdrawsTheRestOfTheEvent) {
  RankTeams({1, 2, 15, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
  state.eventPoints[15] = 2200;
  state.teamMember = 2;
  state.roundNumber = 1;
  state.eventStat[1][2][0] = 4;  // member 1's place stays
  // The key is pressed at member 2's results in round 1. It therefore covers round 1 from member 2
  // on and round 2 for all four members.
  ASSERT_TRUE(Returns("S", competition::RankTeamEvent));
  EXPECT_EQ(state.eventStat[1][2][0], 4);
  for (int member = 2; member <= 4; ++member) {
    EXPECT_EQ(state.eventStat[member][2][0], 15) << member;
    // jumpMark is indexed by event, member and round, and its rounds count from 1. In eventStat
    // the member comes before the event and the rounds count from 0, so the same jump has
    // different indices in the two tables.
    EXPECT_EQ(state.jumpMark[2][member][1], 4) << member;
  }
  EXPECT_EQ(state.jumpMark[2][1][1], 0);
  for (int member = 1; member <= 4; ++member) {
    EXPECT_EQ(state.eventStat[member][2][1], 15) << member;
    EXPECT_EQ(state.jumpMark[2][member][2], 4) << member;
  }
  // The withdrawal also moves on to the last member, as if the others had had their turn.
  EXPECT_EQ(state.teamMember, 4);
  EXPECT_EQ(state.playerPlace[0], 15);
  // The 2200 points gained so far are lost, which puts the team in last place.
  EXPECT_EQ(state.eventPoints[15], 0);
}

TEST_F(TeamScreens, LowerCaseSInRoundTwoWithdrawsTheRemainingMembers) {
  RankTeams({1, 2, 15, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
  state.teamMember = 3;
  state.roundNumber = 2;
  // In round 2 a withdrawal at member 3 touches members 3 and 4 in that round alone.
  ASSERT_TRUE(Returns("s", competition::RankTeamEvent));
  EXPECT_EQ(state.eventStat[2][2][1], 0);
  EXPECT_EQ(state.eventStat[3][2][1], 15);
  EXPECT_EQ(state.eventStat[4][2][1], 15);
  EXPECT_EQ(state.jumpMark[2][2][2], 0);
  EXPECT_EQ(state.jumpMark[2][3][2], 4);
  EXPECT_EQ(state.jumpMark[2][4][1], 0) << "round 1 stays as it was";
}

TEST_F(TeamScreens, FTenOnTheResultsAbandonsTheCompetition) {
  RankTeams({1, 2, 15, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
  state.teamMember = 1;
  state.roundNumber = 1;
  ASSERT_TRUE(Returns("<f10>", competition::RankTeamEvent));
  // The screen returns as it does after any other key; this flag is what tells the rest of the
  // competition to stop.
  EXPECT_EQ(state.quitCompetition, 1);
}

// The results wait with the cursor after their hint on row 25 ("Won't you press ... event.").
TEST_F(TeamScreens, ResultsWaitWithTheCursorAfterTheirHint) {
  RankTeams({1, 2, 15, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
  state.teamMember = 1;
  state.roundNumber = 1;
  EXPECT_FALSE(Returns("", competition::ShowTeamResults));
  // The hint has 62 characters and starts in column 1, so the cursor rests in column 63.
  EXPECT_EQ(pc::console::CursorColumn(), 63);
  EXPECT_EQ(pc::console::CursorRow(), 25);
}

TEST_F(TeamScreens, StandingsWaitWithTheCursorOnTheFirstPlace) {
  state.cupStanding[1] = 15;
  state.cupPoints[15] = 10;
  EXPECT_FALSE(Returns("", competition::ShowTeamStandings));
  EXPECT_EQ(pc::console::CursorColumn(), 2);
  EXPECT_EQ(pc::console::CursorRow(), 3);
}

// Enters through RunTeamCompetition, as the menu choice would, and lets the keys lead from screen
// to screen. The fixture leaves teamMode unset, so a test can see whether a competition has begun.
class TeamEntry : public in_process::InGameDirectory {
 protected:
  void SetUp() override {
    in_process::InGameDirectory::SetUp();
    shell::game.playerCount = 4;
    shell::game.teamName[15] = "Snow Owls";
    const char* names[] = {"Anna", "Bert", "Carl", "Dora"};
    // Player 1 has slot 50 and player 4 slot 47, so Anna is in slot 50 and Dora in slot 47.
    for (int m = 1; m <= 4; ++m) shell::game.roster[51 - m] = names[m - 1];
  }

  // A cell's text colour (-1: a blank, whose colour does not show) and background, 1-based.
  struct Cell {
    int column, row, colour, background;
    const char* what;
  };
  static void ExpectCells(std::initializer_list<Cell> cells) {
    for (const Cell& cell : cells) {
      // The background is checked even for a blank cell, where a text colour would tell nothing.
      if (cell.colour >= 0) {
        EXPECT_EQ(ColourAt(cell.column, cell.row), cell.colour) << cell.what;
      }
      EXPECT_EQ(BackgroundAt(cell.column, cell.row), cell.background) << cell.what;
    }
  }
  // Where the screen waits: the cursor, relative to the window then in force.
  static void ExpectCursor(int column, int row) {
    EXPECT_EQ(pc::console::CursorColumn(), column);
    EXPECT_EQ(pc::console::CursorRow(), row);
  }
};

// Fewer than four players: the red box on the blue screen, yellow lines, the white key hint,
// and the cursor after it.
TEST_F(TeamEntry, MessageForFewerThanFourPlayers) {
  shell::game.playerCount = 3;
  shell::game.earlyBeepOn = 1;
  EXPECT_FALSE(Returns("", competition::RunTeamCompetition));
  EXPECT_EQ(Row(8), RowWith({{20, " Hey! You have to have at least"}}));
  EXPECT_EQ(Row(16), RowWith({{20, " Press a key y'all..."}}));
  ExpectCells({
      {1, 1, -1, 1, "blue screen"},
      {19, 7, -1, 1, "left of the box"},
      {20, 7, -1, 4, "box corner"},
      {60, 17, -1, 4, "box corner"},
      {61, 17, -1, 1, "right of the box"},
      {22, 8, 14, 4, "message line"},
      {22, 16, 15, 4, "key hint"},
  });
  // The box window starts at column 20, row 7. Screen row 16 is therefore its row 10, and the hint
  // of 21 characters leaves the cursor in column 22.
  ExpectCursor(22, 10);
  EXPECT_EQ(pc::test::Tones(), std::vector<std::string>{"tone 2000 Hz 15 ms"});
}

TEST_F(TeamEntry, NameScreenAsksInABlueFieldOfTwentyTwo) {
  EXPECT_FALSE(Returns("", competition::RunTeamCompetition));
  EXPECT_EQ(Row(3), RowWith({{15, "                   Team Event"}}));
  EXPECT_EQ(Row(4), RowWith({{15, "                   ----------"}}));
  EXPECT_EQ(Row(6), RowWith({{15, "  Your team is called Snow Owls"}}));
  EXPECT_EQ(Row(8), RowWith({{15, "  Give new name:"}}));
  EXPECT_EQ(Row(9), RowWith({{15, "  (plain ENTER continues using the old name)"}}));
  // The input field runs from column 33 to column 54, which makes 22 cells, as many as the longest
  // name accepted.
  ExpectCells({
      {14, 2, -1, 1, "left of the cyan window"},
      {15, 2, -1, 3, "window corner"},
      {65, 24, -1, 3, "window corner"},
      {66, 24, -1, 1, "right of the window"},
      {34, 3, 15, 3, "title"},
      {17, 6, 14, 3, "name label"},
      {37, 6, 15, 3, "present name"},
      {17, 8, 14, 3, "new name label"},
      {32, 8, 14, 3, "before the field"},
      {33, 8, 14, 1, "field start"},
      {54, 8, 14, 1, "field end"},
      {55, 8, 14, 3, "after the field"},
  });
  // Relative to the window at column 15, row 2, this is the first cell of the field: 33 - 14 = 19
  // and 8 - 1 = 7.
  ExpectCursor(19, 7);
}

TEST_F(TeamEntry, LineUpListsTheMembersAndTheDrawnHills) {
  // The empty line keeps the old name, and the line-up then waits for a key of its own.
  EXPECT_FALSE(Returns("\n", competition::RunTeamCompetition));
  EXPECT_EQ(Row(6), RowWith({{15, "  Your team is called    Snow Owls"}}));
  EXPECT_EQ(Row(8), RowWith({{15, "  Players in team are:   Anna"}}));
  EXPECT_EQ(Row(11), RowWith({{40, "Dora"}}));
  EXPECT_EQ(Row(13), RowWith({{15, "  The following six hills are in the"}}));
  EXPECT_EQ(Row(14), RowWith({{15, "  competition this year:"}}));
  for (int i = 0; i < 6; ++i) {
    // The hills are drawn before this screen appears, so state.teamHills can be compared with it.
    // Its entries index hillName directly.
    EXPECT_EQ(
        Row(i + 15),
        RowWith({{40, std::to_string(i + 1) + ". " + shell::game.hillName[state.teamHills[i]]}}));
  }
  EXPECT_EQ(Row(22), RowWith({{15, "  Press a key, mon..."}}));
  ExpectCells({
      {17, 6, 14, 3, "name label"},
      {40, 6, 15, 3, "team name"},
      {17, 8, 14, 3, "members label"},
      {40, 8, 15, 3, "member 1"},
      {40, 11, 15, 3, "member 4"},
      {17, 13, 14, 3, "hills label"},
      {40, 15, 15, 3, "hill 1"},
      {17, 22, 14, 3, "key hint"},
  });
  ExpectCursor(22, 21);
  EXPECT_EQ(state.teamMode, 0) << "nothing starts before the key";
}

// ESC on the standings of event 1: row 25 turns cyan (79 cells) and asks in white.
TEST_F(TeamEntry, QuitPromptOnTheBottomRow) {
  // The line break and the space pass the name screen and the line-up. Eight steps of three keys
  // then play four members through two rounds, and the final ESC falls on the standings.
  std::string keys = "\n ";
  for (int step = 0; step < 8; ++step) keys += "<esc>  ";
  EXPECT_FALSE(Returns(keys + "<esc>", competition::RunTeamCompetition));
  EXPECT_EQ(Row(25), "Do you really want to quit? (y/n):");
  // Column 80 keeps the red of the standings, which shows that the cyan stops one cell short of
  // the corner.
  ExpectCells({
      {1, 25, 15, 3, "question"},
      {79, 25, 3, 3, "painted cyan"},
      {80, 25, -1, 4, "the last cell is never written"},
  });
  // The question and its trailing blank take 35 characters, and here the cursor counts from the
  // screen's own corner.
  ExpectCursor(36, 25);
}

}  // namespace
}  // namespace competition_test
