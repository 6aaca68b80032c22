// SPDX-License-Identifier: GPL-2.0-or-later
// The season statistics: event by event, each player's (cup) or each team member's (team
// competition) places, points, standing and jump remarks; S saves the screen to "stats".
#include "records/season_stats.h"

#include <algorithm>
#include <string>

#include "pc/console.h"
#include "pc/keyboard.h"
#include "records/record_colours.h"
#include "records/screen_dump.h"
#include "state/competition_state.h"
#include "state/game_state.h"
#include "state/menu_input.h"
#include "state/screen_writing.h"

namespace records {
namespace {

namespace console = pc::console;
using competition::state;
using shell::game;
using shell::PaintBottomLine;
using shell::WriteAt;
using shell::WriteLine;
using shell::WriteNumber;
using shell::WriteRightAligned;

constexpr int kCupEvents = 15;
constexpr int kTeamEvents = 6;
constexpr int kCupWinPoints = 30;

constexpr char kRemarkLetters[] = {0, 'T', 'L', 'F', 'N', 'H'};
constexpr uint8_t kHillRecordRemark = 5;

// The remark letter of a jump at the cursor. A hill record blinks, and its colour stays in
// force for whatever is written next.
void WriteRemark(uint8_t code) {
  if (code < 1 || code > kHillRecordRemark) return;
  if (code == kHillRecordRemark) console::TextColour(kBlinkingLightCyan);
  console::Write(kRemarkLetters[code]);
  console::LineEnd();
}

void WriteRemarkAt(int column, int row, uint8_t code) {
  console::CursorTo(column, row);
  WriteRemark(code);
}

// The hill of event e, as the competition recorded it.
const std::string& EventHillName(int event) {
  static const std::string kNoHill;
  const int hill = state.eventStat[0][event][1];
  return hill >= 0 && hill < shell::kHillCount ? game.hillName[hill] : kNoHill;
}

void WriteEventTitle(int row, int event) {
  console::TextColour(kYellow);
  console::CursorTo(1, row);
  WriteNumber(event);
  console::Write(". ");
  console::Write(EventHillName(event));
  console::LineEnd();
}

// Events played so far, kept within what the layout has room for.
int EventsShown(int maximum) { return std::clamp<int>(state.eventNumber, 0, maximum); }

void WritePlayerNames(int firstColumnOffset, int count) {
  console::TextColour(kYellow);
  for (int p = 1; p <= count; ++p) {
    WriteAt(17 * p + firstColumnOffset, 3, game.roster[shell::PlayerSlot(p)]);
    console::LineEnd();
  }
}

void DrawCupEventRow(int event, int p, int16_t& runningTotal) {
  const int16_t* stat = state.eventStat[p][event];
  const int row = event + 4;
  console::TextColour(stat[1] == kCupWinPoints ? kWhite : kLightCyan);
  WriteNumberAt(17 * p - 1, row, stat[3], 2);
  WriteLine(".");
  WriteNumberAt(17 * p + 2, row, stat[1], 3);
  console::LineEnd();
  console::TextColour(stat[2] == 1 ? kBlinkingWhite : kLightCyan);
  runningTotal += stat[1];
  console::CursorTo(17 * p + 7, row);
  if (runningTotal == 0) {
    WriteLine(" -");
  } else {
    WriteNumber(stat[2], 2);
    WriteLine(".");
  }
  console::TextColour(kLightCyan);
  WriteRemarkAt(17 * p + 11, row, state.jumpMark[event][p][1]);
  console::TextColour(kLightCyan);
  WriteRemarkAt(17 * p + 12, row, state.jumpMark[event][p][2]);
}

void DrawCupTotals(int events) {
  const int row = events + 6;
  console::TextColour(kWhite);
  WriteAt(1, events + 5, std::string(80, '-'));
  console::LineEnd();
  WriteAt(1, row, "Total:    ");
  for (int p = 1; p <= game.playerCount; ++p) {
    const int16_t points = state.cupPoints[shell::PlayerSlot(p)];
    console::TextColour(state.playerPlace[p] == 1 ? kBlinkingWhite : kWhite);
    WriteNumberAt(17 * p + 2, row, points, 3);
    console::CursorTo(17 * p + 7, row);
    if (points == 0) {
      console::Write(" -");
    } else {
      WriteNumber(state.playerPlace[p], 2);
      console::Write('.');
    }
  }
}

void DrawCupLayout() {
  WriteLine("                  --- HOBRIK'S CUP STATISTICS ---");
  WriteLine(std::string(80, '*'));
  WriteAt(1, 4, "   Event       ");
  for (int p = 1; p <= game.playerCount; ++p) console::Write("Pl. Pts HC  12   ");
  WritePlayerNames(-1, game.playerCount);
  // Event 0 holds each player's running total of cup points.
  for (int p = 1; p <= game.playerCount; ++p) state.eventStat[p][0][1] = 0;
  const int events = EventsShown(kCupEvents);
  for (int e = 1; e <= events; ++e) {
    WriteEventTitle(e + 4, e);
    for (int p = 1; p <= game.playerCount; ++p) DrawCupEventRow(e, p, state.eventStat[p][0][1]);
  }
  DrawCupTotals(events);
}

// The team's place in the event after a member's jump, white when it led, and the jump's points.
void WriteMemberJump(int m, int row, int16_t place, int16_t points) {
  console::TextColour(place == 1 ? kWhite : kLightCyan);
  WriteNumberAt(17 * m - 2, row, place, 2);
  console::Write('.');
  console::TextColour(kLightCyan);
  console::CursorTo(17 * m + 3, row);
  WriteRightAligned(shell::FormatTenths(points), 5);
}

void DrawTeamSummary(int event, int16_t runningTotal) {
  const int row = 3 * event + 4;
  const int16_t place = state.eventStat[game.playerCount][event][1];
  console::CursorTo(15, row);
  console::TextColour(place == 1 ? kWhite : kYellow);
  console::Write("Place: ");
  WriteNumber(place);
  console::Write('.');
  const int16_t standing = state.eventStat[0][event][0];
  console::CursorTo(32, row);
  console::TextColour(standing == 1 ? kWhite : kYellow);
  console::Write("Cup: ");
  console::TextColour(standing == 1 ? kBlinkingWhite : kWhite);
  if (runningTotal == 0) {
    console::Write('-');
  } else {
    WriteNumber(standing);
    console::Write('.');
  }
  console::TextColour(kYellow);
  WriteAt(49, row, "Total points: ");
  WriteNumber(runningTotal);
}

void DrawTeamEvent(int event, int16_t& runningTotal) {
  const int row = 3 * event + 2;
  WriteEventTitle(row, event);
  for (int m = 1; m <= game.playerCount; ++m) {
    const int16_t* stat = state.eventStat[m][event];
    WriteMemberJump(m, row, stat[0], stat[2]);
    WriteMemberJump(m, row + 1, stat[1], stat[3]);
    WriteRemarkAt(17 * m + 10, row, state.jumpMark[event][m][1]);
    console::TextColour(kLightCyan);
    WriteRemarkAt(17 * m + 10, row + 1, state.jumpMark[event][m][2]);
  }
  console::TextColour(kYellow);
  runningTotal += state.eventStat[0][event][2];
  DrawTeamSummary(event, runningTotal);
  console::CursorTo(1, 22);
  console::TextColour(kWhite);
  if (event == kTeamEvents) {
    WriteLine("TOTAL:");
    WriteLine(std::string(80, '='));
  }
}

void DrawTeamLayout() {
  console::Write("              --- TEAM STATISTICS \xA0 la ");
  console::Write(game.teamName[shell::kUserTeam]);
  WriteLine(" ---");
  WriteLine(std::string(80, '+'));
  console::TextColour(kWhite);
  WriteAt(1, 4, "   Event      ");
  for (int m = 1; m <= game.playerCount; ++m) console::Write("Pla. Pts   Why?  ");
  // The four members' names stand even when fewer players are entered now.
  WritePlayerNames(-2, 4);
  // Event 0 of the team row holds the team's running total of team points.
  state.eventStat[0][0][1] = 0;
  const int events = EventsShown(kTeamEvents);
  for (int e = 1; e <= events; ++e) DrawTeamEvent(e, state.eventStat[0][0][1]);
}

bool CompetitionFinished() {
  return state.teamMode ? state.eventNumber == kTeamEvents : state.eventNumber == kCupEvents;
}

// One key closes the screen; F10 also abandons the competition, S (or Delete, whose second
// code is that of S) saves the screen first.
void WaitForClosingKey() {
  shell::DrainKeyboard();
  shell::ReadCompetitionKey();
  if (game.lastKey == 'S' || game.lastKey == 's') {
    DumpScreen(1);
    shell::ShortBeep();
    WriteAt(1, 25, "Screen saved in to file: STATS");
    game.lastKey = pc::keyboard::ReadKey();
  }
  shell::DrainKeyboard();
}

}  // namespace

void ShowSeasonStats() {
  console::TextBackground(2);
  console::TextColour(kWhite);
  console::ClearScreen();
  console::CursorTo(1, 1);
  if (state.teamMode) {
    DrawTeamLayout();
  } else {
    DrawCupLayout();
  }
  PaintBottomLine(kWhite, CompetitionFinished() ? "" : "ESC - bails out");
  WaitForClosingKey();
}

}  // namespace records
