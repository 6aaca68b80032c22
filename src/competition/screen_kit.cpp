// SPDX-License-Identifier: GPL-2.0-or-later
// The pieces every competition screen shares (see screen_kit.h).
#include "competition/screen_kit.h"

#include <string>

#include "pc/console.h"
#include "pc/key_codes.h"
#include "records/season_stats.h"
#include "state/competition_state.h"
#include "state/game_state.h"
#include "state/screen_writing.h"

namespace competition {

namespace console = pc::console;
namespace keycode = pc::keycode;

using shell::game;
using shell::WriteNumber;

std::string AskOnBottomLine(std::string_view question) {
  shell::PaintBottomRow(3);
  console::TextColour(15);
  console::Write(question);
  return console::ReadLine();
}

void OfferSeasonStats() {
  // An answer of T in either case, or autoStatsOn, is only a request: quitCompetition and ESC both
  // override it, so a player who is leaving is not held up by another screen.
  const bool asked = game.lastKey == 't' || game.lastKey == 'T' || game.autoStatsOn != 0;
  if (asked && state.quitCompetition == 0 && game.lastKey != keycode::kEsc) {
    records::ShowSeasonStats();
  }
}

// The players fill the top of the slots 1 to 50: with playerCount 4 these are 47 to 50, and with 0
// no slot qualifies.
bool IsPlayerSlot(int slot) { return slot <= 50 && slot >= 51 - game.playerCount; }

void PlaceCursor::Advance() {
  ++row;
  // Row 22 is the last one used, so place 21 starts column 29 and place 41 column 56.
  if (row == 23) {
    row = 3;
    column += 27;
  }
}

void WritePlaceLine(const PlaceCursor& at, int place, std::string_view name) {
  console::CursorTo(at.column, at.row);
  WriteNumber(place);
  console::Write(". ");
  console::Write(name);
  console::LineEnd();
  console::CursorTo(at.column + 20, at.row);
}

}  // namespace competition
