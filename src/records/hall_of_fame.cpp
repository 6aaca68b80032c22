// SPDX-License-Identifier: GPL-2.0-or-later
// The hall of fame: the top ten and the best five teams on the left, the hill records on the
// right; S saves the screen to the file "records".
#include "records/hall_of_fame.h"

#include <string>

#include "pc/console.h"
#include "pc/keyboard.h"
#include "records/record_colours.h"
#include "records/screen_dump.h"
#include "records/top_ten.h"
#include "state/game_state.h"
#include "state/menu_input.h"
#include "state/panel.h"
#include "state/screen_writing.h"

namespace records {
namespace {

namespace console = pc::console;
using shell::game;
using shell::WriteAt;
using shell::WriteLine;
using shell::WriteNumber;

constexpr size_t kTeamNameRoom = 22;

// A team name too long for its column keeps 21 characters and a point.
std::string FittedTeamName(const std::string& name) {
  if (name.size() <= kTeamNameRoom) return name;
  return name.substr(0, kTeamNameRoom - 1) + ".";
}

void WritePlaceAndScore(int entry, int row, int placeColumn) {
  WriteNumberAt(placeColumn, row, game.bestPlace[entry], 2);
  WriteNumberAt(32, row, game.bestScore[entry], 3);
  console::LineEnd();
}

void DrawJumpersAndTeams() {
  shell::OpenPanel(2, 2, 38, 24, 5, kWhite);
  console::CursorTo(1, 2);
  WriteLine("       THE BADDEST IN THE NORTH");
  WriteLine("       " + std::string(24, '~'));
  console::TextColour(kLightCyan);
  WriteLine("      Name              Place Score");
  WriteLine("  " + std::string(34, '-'));
  console::TextColour(kWhite);
  for (int i = kTopTenFirst; i <= kTopTenLast; ++i) {
    // Entry 10 gives up a leading blank so that every name starts in column 7.
    const int row = i + 5;
    WriteAt(1, row, i < 10 ? "   " : "  ");
    WriteNumber(i);
    console::Write(". ");
    console::Write(game.bestName[i]);
    WritePlaceAndScore(i, row, 26);
  }
  console::TextColour(kLightCyan);
  console::LineEnd();
  WriteLine("    Team                   Pl. Score ");
  console::TextColour(kWhite);
  for (int i = kBestTeamsFirst; i <= kBestTeamsLast; ++i) {
    const int row = i + 7;
    console::CursorTo(2, row);
    WriteNumber(i - 10);
    console::Write(". ");
    WriteLine(FittedTeamName(game.bestName[i]));
    WritePlaceAndScore(i, row, 28);
  }
}

void DrawHillRecords() {
  shell::OpenPanel(40, 2, 79, 24, 1, kWhite);
  console::CursorTo(1, 2);
  WriteLine("               HILLRECORDS");
  WriteLine("              " + std::string(13, '^'));
  console::TextColour(kLightCyan);
  WriteLine("   Hill       Name            Len.(Cr)");
  WriteLine("   " + std::string(36, '-'));
  for (int h = 0; h < shell::kHillCount; ++h) {
    const int row = h + 6;
    console::TextColour(kYellow);
    WriteAt(4, row, game.hillName[h]);
    console::LineEnd();
    console::TextColour(kWhite);
    WriteAt(15, row, game.recordHolder[h]);
    console::LineEnd();
    console::TextColour(kYellow);
    WriteNumberAt(31, row, game.recordDist[h], 3);
    console::LineEnd();
    // Appended: GCC 12 takes "(" + a temporary string for an overlapping copy (-Wrestrict).
    WriteAt(35, row, std::string("(").append(std::to_string(game.kPoint[h])).append(")"));
    console::LineEnd();
  }
}

}  // namespace

void ShowHallOfFame() {
  console::Window(1, 1, 80, 25);
  console::TextBackground(3);
  console::ClearScreen();
  DrawJumpersAndTeams();
  DrawHillRecords();
  shell::DrainKeyboard();
  console::Window(1, 1, 80, 25);
  console::CursorTo(5, 7);
  game.lastKey = pc::keyboard::ReadKey();
  if (game.lastKey == 'S' || game.lastKey == 's') {
    DumpScreen(0);
    shell::ShortBeep();
    // Written after the dump, in the colours the hill records left (yellow on blue).
    WriteAt(1, 25, "Screen saved in to file: RECORDS");
    game.lastKey = pc::keyboard::ReadKey();
  }
}

}  // namespace records
