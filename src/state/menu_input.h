// SPDX-License-Identifier: GPL-2.0-or-later
// What the game reads from the keyboard outside a jump: the keys left over, and the numeric
// menu input of the main and settings menus, and the competition screens' key.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace shell {

// While a key is pending, read it into game.lastKey.
void DrainKeyboard();
// Leading blanks skipped; the rest must be entirely a decimal integer, else nothing.
std::optional<long> ParseMenuNumber(std::string_view line);
// Reads a line into game.inputLine and returns its value (0 when it is not a number).
int16_t ReadMenuNumber();
// One key into game.lastKey; an extended key is read as its second code, and F10 abandons the
// competition.
void ReadCompetitionKey();

}  // namespace shell
