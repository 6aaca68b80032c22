// SPDX-License-Identifier: GPL-2.0-or-later
// The team competition's two text screens: the results after every member's jump, where the
// team can be sent on to the next event, and the standings after every event.
#include "competition/team_screens.h"

#include <string>

#include "competition/screen_kit.h"
#include "competition/team.h"
#include "pc/console.h"
#include "pc/keyboard.h"
#include "records/top_ten.h"
#include "state/competition_state.h"
#include "state/game_state.h"
#include "state/menu_input.h"
#include "state/screen_writing.h"

namespace competition {

namespace console = pc::console;
using shell::game;
using shell::kUserTeam;
using shell::PaintBottomLine;
using shell::WriteLine;
using shell::WriteNumber;
using shell::WriteRightAligned;

namespace {

constexpr int kRemarkGaveUp = 4;
// The user's team and the fourteen computer teams make fifteen places.
constexpr int kLastPlace = 15;

void WriteTeamLine(int place, int team) {
  console::CursorTo(2, place + 2);
  WriteNumber(place);
  console::Write(". ");
  WriteLine(game.teamName[team]);
}

void WriteResultsHeading() {
  // True after the fourth member's second jump, and also when a team sent on early is ranked
  // again, because teamMember and roundNumber have been moved to 4 and 2 by then.
  const bool complete = state.teamMember == 4 && state.roundNumber == 2;
  console::Write(complete ? "            --- THE RESULTS ---  Event "
                          : "          --- SCOREBOARD ---     Event ");
  WriteNumber(state.eventNumber);
  console::Write(" - ");
  console::Write(game.hillName[state.currentHill]);
  if (complete) {
    console::Write(" -");
  } else {
    console::Write(" - Round ");
    WriteNumber(state.roundNumber);
    console::Write(" Jumper ");
    WriteNumber(state.teamMember);
  }
  console::LineEnd();
  WriteLine(std::string(80, '-'));
}

// The member who has just jumped counts among the withdrawn; a team sent on in round 1 also
// loses all of round 2. The team ends the event with 0 points, normally last.
void SendTeamToNextEvent() {
  const int event = state.eventNumber;
  const int round = state.roundNumber;
  for (int member = state.teamMember; member <= 4; ++member) {
    // The round is index round - 1 in eventStat but round itself in jumpMark. If the team is sent
    // on after member 2 in round 1, members 2 to 4 get place 15 at index 0 and the mark at index
    // 1, while member 1 keeps the place already stored.
    state.eventStat[member][event][round - 1] = kLastPlace;
    state.jumpMark[event][member][round] = kRemarkGaveUp;
  }
  if (round == 1) {
    for (int member = 1; member <= 4; ++member) {
      state.eventStat[member][event][1] = kLastPlace;
      state.jumpMark[event][member][2] = kRemarkGaveUp;
    }
  }
  // Has to follow the loop above, which starts from the old value. It makes PlayTeamRound return
  // without another jump.
  state.teamMember = 4;
  state.playerPlace[0] = kLastPlace;
  // The ranking on screen was made with the old points; PlayTeamEvent ranks again so that the zero
  // takes effect.
  state.eventPoints[kUserTeam] = 0;
}

void WriteStandingsHeading() {
  console::CursorTo(1, 1);
  console::TextColour(15);
  // The sixth event is the last, so its standings are the final results. In both branches the
  // background is set before clearing, which fills the screen with it.
  if (state.eventNumber == 6) {
    console::TextBackground(3);
    console::ClearScreen();
    WriteLine("             === FINAL RESULTS OF THE TEAM COMPETITION ===");
  } else {
    console::TextBackground(4);
    console::ClearScreen();
    console::Write("          --- THE SITUATION OF THE CUP --- after ");
    WriteNumber(state.eventNumber);
    WriteLine(" events ---");
  }
  WriteLine(std::string(80, '*'));
}

// ESC is offered only while events remain, matching PlayTeamEvent, which ignores it after the
// sixth. T is left out when the statistics open without being asked for.
std::string StandingsHint() {
  std::string hint = state.eventNumber == 6 ? "" : "ESC - quits the Cup";
  if (game.autoStatsOn == 0) hint += "  T - sTatistics ";
  return hint;
}

}  // namespace

// Expects eventRanking to be filled. Besides drawing, it records the team's place after this
// member's jump and acts on the key: S rewrites the marks, the points and teamMember, which steers
// the loop in PlayTeamRound.
void ShowTeamResults() {
  for (int p = 1; p <= 4; ++p) state.playerPlace[p] = 50;
  console::ClearScreen();
  console::CursorTo(1, 1);
  console::TextColour(15);
  WriteResultsHeading();

  for (int place = 1; place <= shell::kTeamCount; ++place) {
    const int team = state.eventRanking[place];
    if (team == kUserTeam) {
      console::TextColour(15);
      // This is the whole team's place at this moment, filed under the member who has just jumped;
      // round 1 goes to index 0 and round 2 to index 1.
      state.eventStat[state.teamMember][state.eventNumber][state.roundNumber - 1] =
          static_cast<int16_t>(place);
      state.playerPlace[0] = static_cast<uint8_t>(place);
    } else {
      console::TextColour(7);
    }
    WriteTeamLine(place, team);
    console::CursorTo(35, place + 2);
    WriteRightAligned(shell::FormatTenths(state.eventPoints[team]), 6);
    console::LineEnd();
  }

  // Keys pressed during the jump would otherwise close the screen at once, or send the team on if
  // one of them was S.
  shell::DrainKeyboard();
  console::CursorTo(2, 3);
  PaintBottomLine(1, "Won't you press a key... S - sends the team to the next event.");
  shell::ReadCompetitionKey();
  if (game.lastKey == 'S' || game.lastKey == 's') SendTeamToNextEvent();
  console::TextColour(7);
}

// Expects cupStanding to be ranked already. It stores the user team's overall place as well as
// showing the table, then lets the key just read decide about the season statistics.
void ShowTeamStandings() {
  for (int p = 1; p <= 4; ++p) state.playerPlace[p] = static_cast<uint8_t>(51 - p);
  WriteStandingsHeading();

  const int othersColour = state.eventNumber == 6 ? 14 : 7;
  for (int place = 1; place <= shell::kTeamCount; ++place) {
    const int team = state.cupStanding[place];
    if (team == kUserTeam) {
      console::TextColour(15);
      state.playerPlace[0] = static_cast<uint8_t>(place);
    } else {
      console::TextColour(othersColour);
    }
    // Teams without points get no line. The test comes after the user team's place has been
    // stored, so that place is known even when its line is left out.
    if (state.cupPoints[team] <= 0) continue;
    WriteTeamLine(place, team);
    console::CursorTo(36, place + 2);
    WriteNumber(state.cupPoints[team], 2);
    console::LineEnd();
  }
  // A team without team points keeps its last event place here; the statistics do not show it.
  state.eventStat[0][state.eventNumber][0] = state.playerPlace[0];

  PaintBottomLine(4, StandingsHint());
  shell::DrainKeyboard();
  console::CursorTo(2, 3);
  shell::ReadCompetitionKey();
  OfferSeasonStats();
  console::TextColour(7);
  // Runs once per competition, after the sixth event, whatever key closed the screen. A
  // competition left earlier does not reach it.
  if (state.eventNumber == 6) records::UpdateBestTeams();
}

}  // namespace competition
