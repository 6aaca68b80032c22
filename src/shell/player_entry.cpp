// SPDX-License-Identifier: GPL-2.0-or-later
// Player entry: one to four names typed into the players panel, a plain Enter ends the list.
#include "shell/player_entry.h"

#include <string>

#include "pc/console.h"
#include "state/competition_state.h"
#include "state/game_state.h"
#include "state/panel.h"
#include "state/screen_writing.h"

namespace shell {

namespace {

namespace console = pc::console;

constexpr int kMaxPlayers = 4;
constexpr size_t kMaxNameLength = 15;
constexpr int kFieldColumn = 8;

// Nothing of an earlier competition may be credited to the new players.
void ForgetPlayersResults() {
  competition::state.playerPlace.fill(0);
  for (int slot = PlayerSlot(kMaxPlayers); slot <= kTraineeSlot; ++slot)
    competition::state.cupPoints[slot] = 0;
}

void DrawEntryPanel() {
  OpenPanel(40, 2, 78, 9, 5, 15);
  console::CursorTo(1, 2);
  console::Write("    Enter players:");
  console::LineEnd();
  console::Write("    (plain ENTER stops)");
  console::LineEnd();
}

void AskForName(int player) {
  const int row = player + 3;
  console::TextBackground(1);
  console::TextColour(11);
  console::CursorTo(kFieldColumn, row);
  console::Write(std::string(kMaxNameLength, ' '));
  console::TextBackground(5);
  console::CursorTo(5, row);
  WriteNumber(player);
  console::Write(". ");
  console::TextBackground(1);
  game.roster[PlayerSlot(player)] = console::ReadLine();
}

// The 38 blanks are wider than what is left of the row, so they run on into the next one.
void RejectName(int player) {
  console::TextBackground(5);
  console::TextColour(15);
  console::CursorTo(kFieldColumn, player + 3);
  console::Write(std::string(38, ' '));
  ShortBeep();
}

}  // namespace

void EnterPlayers() {
  ForgetPlayersResults();
  DrawEntryPanel();
  game.playerCount = 0;
  bool finished = false;
  while (!finished) {
    const int player = ++game.playerCount;
    AskForName(player);
    const std::string& name = game.roster[PlayerSlot(player)];
    if (name.size() > kMaxNameLength || (player == 1 && name.empty())) {
      RejectName(player);
      --game.playerCount;
    }
    // After a rejection this looks at an accepted name (or the Trainee's), never an empty one.
    if (game.roster[PlayerSlot(game.playerCount)].empty()) {
      finished = true;
      --game.playerCount;
    }
    if (game.playerCount == kMaxPlayers) finished = true;
  }
  for (int player = kMaxPlayers; player > game.playerCount; --player)
    game.roster[PlayerSlot(player)] = game.rosterDefault[PlayerSlot(player)];
}

}  // namespace shell
