// The pieces every competition screen shares (see screen_kit.h).
#include "competition/screen_kit.h"

#include <string>

#include "competition/competition_state.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "records/records.h"
#include "shell/game_state.h"

namespace competition {

namespace console = platform::console;
namespace keyboard = platform::keyboard;

using shell::game;

namespace {

// 79 cells, not 80: writing the last cell of the screen would scroll it.
void PaintBottomRow(int background) {
  console::TextBackground(background);
  console::TextColour(background);
  console::CursorTo(1, 25);
  console::Write(std::string(79, ' '));
  console::CursorTo(1, 25);
}

}  // namespace

void PaintBottomLine(int hintColour, std::string_view hint) {
  PaintBottomRow(7);
  console::TextColour(hintColour);
  console::Write(hint);
}

std::string AskOnBottomLine(std::string_view question) {
  PaintBottomRow(3);
  console::TextColour(15);
  console::Write(question);
  return console::ReadLine();
}

void ReadCompetitionKey() {
  game.lastKey = keyboard::ReadKey();
  if (game.lastKey != 0) return;
  game.lastKey = keyboard::ReadKey();
  if (game.lastKey == keyboard::kScanF10) state.quitCompetition = 1;
}

void OfferSeasonStats() {
  const bool asked = game.lastKey == 't' || game.lastKey == 'T' || game.autoStatsOn != 0;
  if (asked && state.quitCompetition == 0 && game.lastKey != keyboard::kEsc) {
    records::ShowSeasonStats();
  }
}

void WriteLine(std::string_view text) {
  console::Write(text);
  console::LineEnd();
}

void WriteRightAligned(std::string_view text, int width) {
  if (static_cast<int>(text.size()) < width) {
    console::Write(std::string(width - text.size(), ' '));
  }
  console::Write(text);
}

bool IsPlayerSlot(int slot) { return slot <= 50 && slot >= 51 - game.playerCount; }

void PlaceCursor::Advance() {
  ++row;
  if (row == 23) {
    row = 3;
    column += 27;
  }
}

void WritePlaceLine(const PlaceCursor& at, int place, std::string_view name) {
  console::CursorTo(at.column, at.row);
  console::Write(static_cast<long>(place));
  console::Write(". ");
  console::Write(name);
  console::LineEnd();
  console::CursorTo(at.column + 20, at.row);
}

}  // namespace competition
