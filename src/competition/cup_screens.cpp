// SPDX-License-Identifier: GPL-2.0-or-later
// The cup's three text screens: the scoreboard after each round, the situation after each event
// and the final results; each also writes the players' places back into the competition state.
#include "competition/cup_screens.h"

#include <algorithm>
#include <string>

#include "competition/cup.h"
#include "competition/screen_kit.h"
#include "pc/console.h"
#include "pc/keyboard.h"
#include "records/season_stats.h"
#include "records/top_ten.h"
#include "state/competition_state.h"
#include "state/game_state.h"
#include "state/menu_input.h"
#include "state/screen_writing.h"

namespace competition {

namespace console = pc::console;
using shell::game;
using shell::PaintBottomLine;
using shell::WriteLine;
using shell::WriteNumber;
using shell::WriteRightAligned;

namespace {

void WriteRule(char c) { WriteLine(std::string(80, c)); }

// A player's place in white, written back as the player's latest place and into the season
// record; every other competitor in the screen's own colour.
void MarkPlace(int slot, int place, int otherColour, int statField) {
  if (!IsPlayerSlot(slot)) {
    console::TextColour(otherColour);
    return;
  }
  const int player = 51 - slot;
  console::TextColour(15);
  state.playerPlace[player] = static_cast<uint8_t>(place);
  state.eventStat[player][state.eventNumber][statField] = static_cast<int16_t>(place);
}

// The standings screens list only competitors with cup points; empty places write nothing.
void WriteStandingPlace(const PlaceCursor& at, int place, int slot, int pointsWidth) {
  if (state.cupPoints[slot] <= 0) return;
  WritePlaceLine(at, place, game.roster[slot]);
  WriteNumber(state.cupPoints[slot], pointsWidth);
  console::LineEnd();
}

// The total, right-aligned in five columns where the place line left the cursor. A total too
// wide to end by the screen's last column (-100.0 and lower in the third column) grows to the
// left over the blank before it instead, so that no digit spills onto the next row.
void WriteEventTotal(long tenths) {
  constexpr int kWidth = 5;
  const std::string total = shell::FormatTenths(tenths);
  const int width = std::max(static_cast<int>(total.size()), kWidth);
  if (console::CursorColumn() + width - 1 > console::kTextColumns)
    console::CursorTo(console::kTextColumns + 1 - width, console::CursorRow());
  WriteRightAligned(total, kWidth);
}

}  // namespace

void ShowScoreboard() {
  for (int p = 1; p <= game.playerCount; ++p) state.playerPlace[p] = 50;
  console::ClearScreen();
  console::CursorTo(1, 1);
  console::TextColour(15);
  console::Write("               --- SCOREBOARD --- Event ");
  WriteNumber(state.eventNumber);
  console::Write(" - ");
  console::Write(game.hillName[state.currentHill]);
  console::Write(" - Round ");
  WriteNumber(state.roundNumber);
  console::LineEnd();
  WriteRule('-');

  PlaceCursor at;
  for (int place = 1; place <= 50; ++place, at.Advance()) {
    const int slot = state.eventRanking[place];
    MarkPlace(slot, place, 7, 3);
    WritePlaceLine(at, place, game.roster[slot]);
    WriteEventTotal(state.eventPoints[slot]);
    console::LineEnd();
  }

  shell::DrainKeyboard();
  PaintBottomLine(1, "Press a key, man... ");
  console::CursorTo(2, 3);
  shell::ReadCompetitionKey();
  console::TextColour(7);
}

void ShowSituation() {
  for (int p = 1; p <= game.playerCount; ++p) {
    state.playerPlace[p] = static_cast<uint8_t>(51 - p);
    state.eventStat[p][state.eventNumber][2] = 50;
  }
  console::CursorTo(1, 1);
  console::TextColour(15);
  console::TextBackground(4);
  console::ClearScreen();
  console::Write("                --- THE SITUATION after ");
  WriteNumber(state.eventNumber);
  console::Write(" events ---");
  console::LineEnd();
  WriteRule('*');

  PlaceCursor at;
  for (int place = 1; place <= 50; ++place, at.Advance()) {
    const int slot = state.cupStanding[place];
    MarkPlace(slot, place, 7, 2);
    WriteStandingPlace(at, place, slot, 3);
  }

  PaintBottomLine(4,
                  game.autoStatsOn != 0 ? "ESC - be a quitter" : "ESC - be a quitter, T - sTats ");
  shell::DrainKeyboard();
  console::CursorTo(2, 3);
  shell::ReadCompetitionKey();
  OfferSeasonStats();
  console::TextColour(7);
}

void ShowFinalResults() {
  console::TextBackground(3);
  console::CursorTo(1, 1);
  console::TextColour(15);
  console::ClearScreen();
  console::Write("                       +++ THE FINAL RESULTS +++");
  console::LineEnd();
  WriteRule('*');

  PlaceCursor at;
  for (int place = 1; place <= 50; ++place, at.Advance()) {
    const int slot = state.cupStanding[place];
    MarkPlace(slot, place, 14, 2);
    WriteStandingPlace(at, place, slot, 0);
  }

  shell::DrainKeyboard();
  console::CursorTo(2, 3);
  game.lastKey = pc::keyboard::ReadKey();
  console::TextColour(7);
  records::ShowSeasonStats();
  records::UpdateTopTen();
}

}  // namespace competition
