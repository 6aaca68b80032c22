// SPDX-License-Identifier: GPL-2.0-or-later
// The top ten and the best five teams: entering a finished competition's result and the
// celebration screen that shows the list with the new entry.
#include "records/top_ten.h"

#include <string>

#include "pc/console.h"
#include "pc/keyboard.h"
#include "records/record_colours.h"
#include "state/competition_state.h"
#include "state/game_state.h"
#include "state/menu_input.h"
#include "state/panel.h"
#include "state/screen_writing.h"

namespace records {
namespace {

namespace console = pc::console;
using competition::state;
using shell::game;
using shell::WriteAt;
using shell::WriteLine;
using shell::WriteNumber;

// Recognises the new entry by its contents, as the drawing loops get no index; another entry with
// the same name, place and score matches too.
bool EntryMatches(int entry, const std::string& name, uint8_t place, int16_t score) {
  return game.bestPlace[entry] == place && game.bestName[entry] == name &&
         game.bestScore[entry] == score;
}

// The green screen with the list's cyan panel, cleared and ready for its heading.
void OpenListPanel(int x1, int y1, int x2, int y2) {
  console::TextBackground(2);
  console::TextColour(kWhite);
  console::ClearScreen();
  shell::OpenPanel(x1, y1, x2, y2, 3, kWhite);
}

// The blinking cheer two rows below the list, then one key closes the screen, which is left
// all cyan for the caller's next screen.
void CheerAndClose(const char* cheer, int cursorColumn, int cursorRow) {
  console::LineEnd();
  console::LineEnd();
  console::TextColour(kBlinkingWhite);
  WriteLine(cheer);
  // Keys struck before the cheer appeared are dropped, so the read below waits for a fresh one.
  shell::DrainKeyboard();
  console::TextColour(kLightGrey);
  console::CursorTo(cursorColumn, cursorRow);
  game.lastKey = pc::keyboard::ReadKey();
  // The window goes back to the whole screen first, as a clear reaches no further than the current
  // window.
  console::Window(1, 1, 80, 25);
  console::ClearScreen();
}

}  // namespace

// Finds the first entry with a lower score, moves it and those below it down by one and fills the
// gap. With scores 90, 70, 70, 40, 10 in entries 11 to 15, a new 70 takes entry 14, the 40 moves
// to 15 and the 10 is lost. `name` must not refer to a name in the table, since the shift could
// change it before it is stored.
int EnterBest(int first, int last, const std::string& name, uint8_t place, int16_t score) {
  for (int j = first; j <= last; ++j) {
    if (score > game.bestScore[j]) {
      // From the bottom up, so that each entry is copied before it is overwritten.
      for (int k = last; k > j; --k) {
        game.bestName[k] = game.bestName[k - 1];
        game.bestPlace[k] = game.bestPlace[k - 1];
        game.bestScore[k] = game.bestScore[k - 1];
      }
      game.bestName[j] = name;
      game.bestPlace[j] = place;
      game.bestScore[j] = score;
      return j;
    }
  }
  return 0;
}

void UpdateTopTen() {
  for (int p = 1; p <= game.playerCount; ++p) {
    const int slot = shell::PlayerSlot(p);
    if (EnterBest(kTopTenFirst, kTopTenLast, game.roster[slot], state.playerPlace[p],
                  state.cupPoints[slot]) != 0) {
      // Shown before the next player is entered, so a later result may still push this one down.
      ShowTopTen(p);
    }
  }
}

void UpdateBestTeams() {
  // The team's place is element 0 of playerPlace; the players' places start at 1.
  if (EnterBest(kBestTeamsFirst, kBestTeamsLast, game.teamName[shell::kUserTeam],
                state.playerPlace[0], state.cupPoints[shell::kUserTeam]) != 0) {
    ShowBestTeams();
  }
}

void ShowTopTen(int player) {
  const int slot = shell::PlayerSlot(player);
  OpenListPanel(20, 4, 59, 21);
  console::CursorTo(1, 2);
  WriteLine("  Ten of the Greatest - Hobrik's TopTen");
  console::TextColour(kYellow);
  console::LineEnd();
  WriteLine("     Name              Place  Score");
  WriteLine("  " + std::string(33, '-'));
  for (int i = kTopTenFirst; i <= kTopTenLast; ++i) {
    // Compares with the same name, place and points that UpdateTopTen entered, so these must stay
    // unchanged until the list is drawn.
    const bool ours =
        EntryMatches(i, game.roster[slot], state.playerPlace[player], state.cupPoints[slot]);
    console::TextColour(ours ? kWhite : kYellow);
    // Entries 1 to 10 fill rows 6 to 15, right below the ruled line in row 5.
    const int row = i + 5;
    console::CursorTo(1, row);
    console::Write(' ');
    WriteNumber(i, 2);
    console::Write(". ");
    console::Write(game.bestName[i]);
    WriteNumberAt(25, row, game.bestPlace[i], 2);
    WriteNumberAt(32, row, game.bestScore[i], 3);
  }
  CheerAndClose("             Hallelujah! ", 3, 6);
}

void ShowBestTeams() {
  const std::string& team = game.teamName[shell::kUserTeam];
  OpenListPanel(10, 7, 71, 19);
  console::CursorTo(1, 2);
  WriteLine("                *** Five teams who kick ass ***");
  console::TextColour(kYellow);
  console::LineEnd();
  WriteLine("                Name                    Place Score");
  WriteLine(std::string(13, ' ') + std::string(38, '-'));
  for (int i = kBestTeamsFirst; i <= kBestTeamsLast; ++i) {
    const bool ours =
        EntryMatches(i, team, state.playerPlace[0], state.cupPoints[shell::kUserTeam]);
    console::TextColour(ours ? kWhite : kYellow);
    // Entries 11 to 15 go to rows 6 to 10 and are numbered 1 to 5.
    const int row = i - 5;
    WriteAt(12, row, "  ");
    WriteNumber(i - 10);
    console::Write(". ");
    console::Write(game.bestName[i]);
    WriteNumberAt(42, row, game.bestPlace[i], 2);
    WriteNumberAt(48, row, game.bestScore[i], 3);
  }
  CheerAndClose("                        Hallelujah! ", 14, 6);
}

}  // namespace records
