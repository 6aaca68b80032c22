// SPDX-License-Identifier: GPL-2.0-or-later
// The team competition: the name and line-up screens, six events of two rounds in which each
// of the four members jumps and the fourteen computer teams answer, and the team points.
#include "competition/team.h"

#include <string>

#include "competition/screen_kit.h"
#include "competition/team_screens.h"
#include "jump/perform_jump.h"
#include "pc/console.h"
#include "pc/keyboard.h"
#include "pc/runtime.h"
#include "state/competition_state.h"
#include "state/game_state.h"
#include "state/menu_input.h"
#include "state/panel.h"
#include "state/screen_writing.h"

namespace competition {

namespace console = pc::console;
using pc::runtime::Random;
using shell::game;
using shell::WriteLine;
using shell::WriteNumber;

namespace {

constexpr int kEvents = 6;
// Both the width of the painted input field and the limit on the answer, so an accepted name fits
// the field.
constexpr size_t kLongestTeamName = 22;

void RefuseWithoutFourPlayers() {
  if (game.earlyBeepOn != 0) shell::ShortBeep();
  shell::OpenPanel(20, 7, 60, 17, 4, 14);
  console::CursorTo(1, 2);
  WriteLine(" Hey! You have to have at least");
  WriteLine(" FOUR players in order to play the");
  WriteLine(" Team Competition.");
  console::LineEnd();
  WriteLine(" If you can't find three friends");
  WriteLine(" to join, you can always sign yourself");
  WriteLine(" up four times.");
  console::LineEnd();
  console::TextColour(15);
  console::Write(" Press a key y'all...");
  game.lastKey = pc::keyboard::ReadKey();
}

// The cyan box of the name and line-up screens: the title and the team's present name.
void DrawTeamEventBox(std::string_view nameLabel) {
  console::TextBackground(3);
  console::ClearScreen();
  console::CursorTo(1, 2);
  console::TextColour(15);
  WriteLine("                   Team Event");
  WriteLine("                   ----------");
  console::LineEnd();
  console::TextColour(14);
  console::Write(nameLabel);
  console::TextColour(15);
  WriteLine(game.teamName[shell::kUserTeam]);
}

// Asks again until the answer has at most 22 characters. An empty answer passes that test too and
// leaves the old name in place. The window set here stays in force for ShowLineUp, whose cursor
// positions count from its corner.
void AskForTeamName() {
  console::Window(15, 2, 65, 24);
  DrawTeamEventBox("  Your team is called ");
  console::LineEnd();

  std::string answer;
  do {
    console::CursorTo(1, 7);
    console::TextBackground(3);
    console::TextColour(14);
    // Repainted on each try with its trailing blanks, so that what an overlong answer left to the
    // right of the 22-column field is wiped before the field itself is drawn.
    WriteLine("  Give new name:                                  ");
    WriteLine("  (plain ENTER continues using the old name)");
    console::CursorTo(19, 7);
    console::TextBackground(1);
    WriteLine(std::string(kLongestTeamName, ' '));
    console::CursorTo(19, 7);
    answer = console::ReadLine();
  } while (answer.size() > kLongestTeamName);
  if (!answer.empty()) game.teamName[shell::kUserTeam] = answer;
}

// More than a display: it also draws the six hills, through DrawTeamHills, so it has to run before
// the first PlayTeamEvent reads teamHills. Calling it again would replace the hills already
// announced.
void ShowLineUp() {
  DrawTeamEventBox("  Your team is called    ");
  console::TextColour(14);
  console::LineEnd();
  WriteLine("  Players in team are: ");
  console::TextColour(15);
  for (int member = 1; member <= 4; ++member) {
    console::CursorTo(26, member + 6);
    WriteLine(game.roster[shell::PlayerSlot(member)]);
  }
  console::TextColour(14);
  console::LineEnd();
  WriteLine("  The following six hills are in the");
  WriteLine("  competition this year: ");

  DrawTeamHills();
  console::TextColour(15);
  for (int i = 0; i < kEvents; ++i) {
    console::CursorTo(26, i + 14);
    WriteNumber(i + 1);
    console::Write(". ");
    WriteLine(game.hillName[state.teamHills[i]]);
  }
  console::TextColour(14);
  console::LineEnd();
  console::Write("  Press a key, mon...");
}

// Clears what adds up over the whole competition. The hills are left alone because ShowLineUp has
// already drawn them, and the full-screen window replaces the smaller one of the name and line-up
// screens.
void StartTeamCompetition() {
  state.teamMode = 1;
  state.practiceMode = 0;
  state.eventNumber = 0;
  for (int team = 1; team <= shell::kTeamCount; ++team) state.cupPoints[team] = 0;
  ClearSeasonRecord();
  console::Window(1, 1, 80, 25);
}

// Looks only at entries below the given one, since those above it may still hold hills of an
// earlier competition.
bool IsDrawnBefore(int entry) {
  for (int earlier = 0; earlier < entry; ++earlier) {
    if (state.teamHills[earlier] == state.teamHills[entry]) return true;
  }
  return false;
}

bool SentToNextEvent() { return game.lastKey == 'S' || game.lastKey == 's'; }

// Zero marks a place without a team. If the player quits before the next ranking, the table stays
// empty instead of showing the previous member's order.
void ClearTeamRanking() {
  for (int place = 1; place <= shell::kTeamCount; ++place) state.eventRanking[place] = 0;
}

// Each member jumps, the computer teams' members answer and the results follow; the results
// screen ends the round early by setting teamMember to 4 when the team is sent on.
void PlayTeamRound() {
  // The end test stands at the bottom of the body so that teamMember is still 4, not 5, when the
  // round is over. ShowTeamResults uses it as an index and to recognise the final results, also
  // when PlayTeamEvent ranks once more after the rounds.
  for (state.teamMember = 1;; ++state.teamMember) {
    ClearTeamRanking();
    // The flag is tested before each step because any of them may set it; after a quit the
    // remaining passes only clear the ranking.
    if (state.quitCompetition == 0) jump::PerformJump(static_cast<uint8_t>(state.teamMember));
    if (state.quitCompetition == 0) SimulateComputerTeams();
    if (state.quitCompetition == 0) RankTeamEvent();
    if (state.teamMember >= 4) return;
  }
}

void AskWhetherToQuit() {
  const std::string answer = AskOnBottomLine("Do you really want to quit? (y/n): ");
  if (answer == "y" || answer == "Y") {
    state.quitCompetition = 1;
  } else {
    // Replaces the ESC, so that declining does not leave it behind as the last key.
    game.lastKey = '0';
  }
}

void PlayTeamEvent() {
  ResetEvent();
  // eventNumber counts from 0 for teamHills but from 1 for eventStat, so the hill is fetched
  // before the increment and recorded after it: the first event takes teamHills[0] and writes to
  // eventStat[0][1].
  state.currentHill = state.teamHills[state.eventNumber];
  ++state.eventNumber;
  state.eventStat[0][state.eventNumber][1] = state.currentHill;

  state.roundNumber = 1;
  PlayTeamRound();
  // Raised even if the team was sent on in round 1 and round 2 is skipped: the ranking that
  // follows then counts as round 2 and gets the heading of the complete results.
  ++state.roundNumber;
  if (!SentToNextEvent()) PlayTeamRound();
  // Sending the team on sets its points to 0 after the ranking was made, so the teams are ranked
  // and shown again before AwardTeamPoints reads the order.
  if (SentToNextEvent()) {
    ClearTeamRanking();
    RankTeamEvent();
  }
  if (state.quitCompetition == 0) AwardTeamPoints();
  // The key comes from the standings screen. After the sixth event there is nothing left to quit,
  // so no question is asked.
  if (game.lastKey == pc::keycode::kEsc && state.quitCompetition == 0 &&
      state.eventNumber != kEvents) {
    AskWhetherToQuit();
  }
}

}  // namespace

// Needs exactly four players. The name and line-up come first, then the totals are cleared and
// PlayTeamEvent runs until six events are done or quitCompetition is set. The flag is reset on
// leaving, so a quit here does not carry over to whatever runs next.
void RunTeamCompetition() {
  console::TextBackground(1);
  console::ClearScreen();
  state.quitCompetition = 0;
  shell::DrainKeyboard();
  if (game.playerCount != 4) {
    RefuseWithoutFourPlayers();
    return;
  }
  AskForTeamName();
  ShowLineUp();
  shell::DrainKeyboard();
  shell::ReadCompetitionKey();
  if (state.quitCompetition != 0) {
    state.quitCompetition = 0;
    return;
  }
  StartTeamCompetition();
  do {
    PlayTeamEvent();
  } while (state.quitCompetition == 0 && state.eventNumber < kEvents);
  state.quitCompetition = 0;
}

void DrawTeamHills() {
  state.teamHills[0] = static_cast<uint8_t>(Random(15));
  for (int i = 1; i < kEvents; ++i) {
    // Only the clashing entry is drawn again. With fifteen hills and at most five taken, a free
    // one always remains.
    do {
      state.teamHills[i] = static_cast<uint8_t>(Random(15));
    } while (IsDrawnBefore(i));
  }
}

// Adds one jump per team, in tenths of a point. A higher team number widens the possible loss and
// a later member narrows it: for team 14 the weakness range is 14 * 3 * 28 = 1176 with member 1,
// but 14 * 1 * 28 = 392 with member 3. Member 4 makes the range 0, leaving just the style loss.
void SimulateComputerTeams() {
  const int laterMembers = 4 - state.teamMember;
  for (int team = 1; team <= 14; ++team) {
    const int style = Random(200);
    const int weakness = Random(static_cast<uint16_t>(team * laterMembers * 28));
    state.eventPoints[team] =
        static_cast<int16_t>(state.eventPoints[team] + 1300 - weakness - style);
    const bool falls = Random(200) == 77;
    // The test is on the total including this jump: 1250 drops to 950, while a total of 1000 or
    // less loses nothing.
    if (falls && state.eventPoints[team] > 1000) state.eventPoints[team] -= 300;
  }
}

void RankTeamEvent() {
  console::TextMode();
  console::TextBackground(1);
  console::ClearScreen();
  // The order has to be ready before ShowTeamResults, which reads eventRanking and stores the user
  // team's place from it.
  RankByPoints(state.eventPoints.data(), shell::kTeamCount, state.eventRanking.data(), true);
  ShowTeamResults();
}

void AwardTeamPoints() {
  for (int place = 1; place <= 6; ++place) {
    const int team = state.eventRanking[place];
    // An unfilled place earns nothing and must not be used as a team index.
    if (team == 0) continue;
    state.cupPoints[team] = static_cast<int16_t>(state.cupPoints[team] + kTeamPoints[place]);
    // Only the user team's award is kept per event: second place adds 6 to its cupPoints and
    // stores 6 here.
    if (team == shell::kUserTeam) state.eventStat[0][state.eventNumber][2] = kTeamPoints[place];
  }
  // Clears all fifty places, although the ranking below fills no more than the teams' fifteen.
  for (int place = 1; place <= 50; ++place) state.cupStanding[place] = 0;
  RankByPoints(state.cupPoints.data(), shell::kTeamCount, state.cupStanding.data(), false);
  ShowTeamStandings();
}

}  // namespace competition
