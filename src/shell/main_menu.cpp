// SPDX-License-Identifier: GPL-2.0-or-later
// The program's spine: start-up, the main menu with the top ten and the players beside it,
// and the way out through saving the data files and a farewell line.
#include "shell/main_menu.h"

#include <array>

#include "competition/cup.h"
#include "competition/practice.h"
#include "competition/team.h"
#include "gfx/calibration.h"
#include "gfx/hill_picture.h"
#include "pc/console.h"
#include "pc/runtime.h"
#include "records/hall_of_fame.h"
#include "records/season_stats.h"
#include "shell/data_files.h"
#include "shell/player_entry.h"
#include "shell/settings_menu.h"
#include "state/competition_state.h"
#include "state/game_state.h"
#include "state/menu_input.h"
#include "state/panel.h"
#include "state/screen_writing.h"

namespace shell {

namespace {

namespace console = pc::console;

constexpr int kExitChoice = 8;

constexpr std::array<const char*, 8> kMenuLines = {
    "       1 - Hobrik's Cup",       "       2 - Team Competition", "       3 - Free Practice",
    "       4 - Enter Players",      "       5 - Settings",         "       6 - Best of the Best",
    "       7 - Last Year's Stats ", "       8 - Exit to Dos",
};

constexpr std::array<const char*, 7> kFarewellLines = {
    "Hobrik's Skyleap - gravity is only a suggestion.",
    "Keep your skis parallel and your landings upright. See you on the hill!",
    "Drama, excitement, speed, life, Hobrik's Skyleap.",
    "No snowmen were harmed in the making of this game.",
    "Wax your skis, mind the K-point and never look down.",
    "KGB, CIA, FBI, GESTAPO, QRX = action all the way",
    "Hobrik's Skyleap - for the love of flying since 1994",
};

// Entries 1..10 stand on window rows 4..13, the name always starting at column 7.
void DrawTopTenRow(int entry) {
  const int row = entry + 3;
  console::CursorTo(1, row);
  WriteNumber(entry, 4);
  console::Write(". ");
  console::Write(game.bestName[entry]);
  console::CursorTo(26, row);
  WriteNumber(game.bestPlace[entry], 2);
  console::CursorTo(32, row);
  WriteNumber(game.bestScore[entry], 3);
}

void DrawTopTenPanel() {
  OpenPanel(40, 11, 78, 24, 3, 15);
  console::CursorTo(1, 2);
  console::Write("            === TOP TEN === ");
  console::LineEnd();
  console::TextColour(11);
  console::Write("      Name              Place Score");
  console::LineEnd();
  console::TextColour(14);
  for (int entry = 1; entry <= 10; ++entry) DrawTopTenRow(entry);
}

void DrawPlayersPanel() {
  OpenPanel(40, 2, 78, 9, 5, 15);
  console::CursorTo(1, 2);
  console::Write("    Players:");
  console::LineEnd();
  console::LineEnd();
  console::TextColour(11);
  for (int player = 1; player <= game.playerCount; ++player) {
    console::Write("    ");
    WriteNumber(player);
    console::Write(". ");
    console::Write(game.roster[PlayerSlot(player)]);
    console::LineEnd();
  }
}

void DrawMenuPanel() {
  OpenPanel(3, 2, 38, 24, 4, 15);
  console::CursorTo(1, 3);
  console::Write("      === HOBRIK'S SKYLEAP === ");
  console::LineEnd();
  console::Write("    === TRANSBOREALIS v1.71\xE1 === ");
  console::CursorTo(1, 8);
  for (const char* line : kMenuLines) {
    console::Write(line);
    console::LineEnd();
  }
  console::LineEnd();
  console::Write("       Your choice: ");
}

void DrawMainMenu() {
  OpenPanel(1, 1, 80, 25, 1, 7);
  DrawTopTenPanel();
  DrawPlayersPanel();
  DrawMenuPanel();
}

void Dispatch(int16_t choice) {
  switch (choice) {
    case 1: competition::RunCup(); break;
    case 2: competition::RunTeamCompetition(); break;
    case 3: competition::RunFreePractice(); break;
    case 4: EnterPlayers(); break;
    case 5: SettingsMenu(); break;
    case 6: records::ShowHallOfFame(); break;
    case 7: records::ShowSeasonStats(); break;
    default: break;  // unreadable or unknown: the menu is simply drawn again
  }
}

void StartUp() {
  ResetGameState();
  console::ClearScreen();
  pc::runtime::Randomize();
  game.menuChoice = 0;
  gfx::pictureBuffer = pc::runtime::GetMem(gfx::kPictureBufferSize);
  for (int player = 1; player <= 4; ++player) competition::state.playerPlace[player] = 0;
  game.playerCount = 1;
  LoadDataFiles();
  gfx::CalibrateSpeed();
  console::TextMode();
}

void SayFarewell() {
  console::TextBackground(0);
  console::TextColour(7);
  console::ClearScreen();
  console::Write(kFarewellLines[pc::runtime::Random(static_cast<uint16_t>(kFarewellLines.size()))]);
  console::LineEnd();
}

}  // namespace

void RunGame() {
  StartUp();
  while (game.menuChoice != kExitChoice) {
    DrawMainMenu();
    game.menuChoice = ReadMenuNumber();
    console::TextColour(7);
    console::Window(1, 1, 80, 25);
    Dispatch(game.menuChoice);
  }
  // Only "Exit to Dos" saves. Ctrl-Break (a closed window, a signal) ends the run at once, and
  // the data files keep what they held when it started: records set since are not kept.
  SaveDataFiles();
  SayFarewell();
}

}  // namespace shell
