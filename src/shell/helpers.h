// Small helpers every screen of the game uses: the points text in tenths, the short beep,
// draining the keyboard, the numeric menu input and the painted bottom line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// 905 -> "90.5", 5 -> ".5", 0 -> ".0", -74 -> "-7.4".
std::string FormatTenths(long tenths);
// Speaker at 2000 Hz for 15 ms.
void ShortBeep();
// While a key is pending, read it into game.lastKey.
void DrainKeyboard();
// Leading blanks skipped; the rest must be entirely a decimal integer, else nothing.
std::optional<long> ParseMenuNumber(std::string_view line);
// Reads a line into game.inputLine and returns its value (0 when it is not a number).
int16_t ReadMenuNumber();
// Round(x): nearest integer, halves away from zero.
long RoundHalfAway(double x);

}  // namespace shell
