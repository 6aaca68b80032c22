// SPDX-License-Identifier: GPL-2.0-or-later
// What the game reads from the keyboard outside a jump: the keys left over, and the numeric
// menu input.
#include "state/menu_input.h"

#include <limits>
#include <string>

#include "pc/console.h"
#include "pc/key_codes.h"
#include "pc/keyboard.h"
#include "state/competition_state.h"
#include "state/game_state.h"

namespace shell {

void ReadCompetitionKey() {
  game.lastKey = pc::keyboard::ReadKey();
  if (game.lastKey != 0) return;
  game.lastKey = pc::keyboard::ReadKey();
  if (game.lastKey == pc::keycode::kScanF10) competition::state.quitCompetition = 1;
}

void DrainKeyboard() {
  while (pc::keyboard::KeyPending()) game.lastKey = pc::keyboard::ReadKey();
}

std::optional<long> ParseMenuNumber(std::string_view line) {
  size_t at = line.find_first_not_of(' ');
  if (at == std::string_view::npos) return std::nullopt;
  bool negative = false;
  if (line[at] == '+' || line[at] == '-') {
    negative = line[at] == '-';
    ++at;
  }
  if (at == line.size()) return std::nullopt;
  constexpr long kLimit = std::numeric_limits<long>::max() / 10 - 1;
  long value = 0;
  for (; at < line.size(); ++at) {
    const char digit = line[at];
    if (digit < '0' || digit > '9' || value > kLimit) return std::nullopt;
    value = value * 10 + (digit - '0');
  }
  return negative ? -value : value;
}

int16_t ReadMenuNumber() {
  game.inputLine = pc::console::ReadLine();
  const std::optional<long> value = ParseMenuNumber(game.inputLine);
  // A number beyond the integer's range is as unreadable as a word.
  if (!value || *value < std::numeric_limits<int16_t>::min() ||
      *value > std::numeric_limits<int16_t>::max())
    return 0;
  return static_cast<int16_t>(*value);
}

}  // namespace shell
