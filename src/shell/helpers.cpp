// Small helpers every screen of the game uses: points in tenths, the short beep, draining the
// keyboard, the numeric menu input, rounding, console writing and the bottom line.
#include "shell/helpers.h"

#include <cmath>
#include <limits>
#include <string>

#include "pc/console.h"
#include "pc/keyboard.h"
#include "shell/game_state.h"
#include "pc/speaker.h"
#include "pc/delay.h"

namespace shell {

namespace con = pc::console;

std::string FormatTenths(long tenths) {
  const bool negative = tenths < 0;
  // The smallest long has no positive counterpart, so the sign is removed in unsigned arithmetic,
  // where the subtraction from 0 wraps to the right magnitude.
  const unsigned long magnitude =
      negative ? 0UL - static_cast<unsigned long>(tenths) : static_cast<unsigned long>(tenths);
  std::string text = negative ? "-" : "";
  if (magnitude >= 10) text += std::to_string(magnitude / 10);
  text += '.';
  text += static_cast<char>('0' + magnitude % 10);
  return text;
}

void ShortBeep() {
  pc::speaker::ToneOn(2000);
  pc::delay::Wait(15);
  pc::speaker::ToneOff();
}

// Each key read overwrites the one before, so game.lastKey ends up as the newest pending key and
// stays as it was when none is waiting.
void DrainKeyboard() {
  while (pc::keyboard::KeyPending()) game.lastKey = pc::keyboard::ReadKey();
}

// "  -42" skips two blanks, notes the sign and builds 4, then 42, and returns -42. Blanks are
// skipped in front only: "3 " is refused, as are an empty line and a sign with no digit behind it.
std::optional<long> ParseMenuNumber(std::string_view line) {
  size_t at = line.find_first_not_of(' ');
  if (at == std::string_view::npos) return std::nullopt;
  bool negative = false;
  if (line[at] == '+' || line[at] == '-') {
    negative = line[at] == '-';
    ++at;
  }
  if (at == line.size()) return std::nullopt;
  // Tested before each multiplication: a value up to this limit times 10 plus 9 still fits a long,
  // so the sum cannot overflow. The price is that a few numbers just below the maximum are refused
  // too.
  constexpr long kLimit = std::numeric_limits<long>::max() / 10 - 1;
  long value = 0;
  for (; at < line.size(); ++at) {
    const char digit = line[at];
    if (digit < '0' || digit > '9' || value > kLimit) return std::nullopt;
    value = value * 10 + (digit - '0');
  }
  return negative ? -value : value;
}

// The 0 for unreadable input matches no menu entry: the main menu draws itself again, the settings
// menu closes. The typed text stays in game.inputLine.
int16_t ReadMenuNumber() {
  game.inputLine = con::ReadLine();
  const std::optional<long> value = ParseMenuNumber(game.inputLine);
  // A number beyond the integer's range is as unreadable as a word.
  if (!value || *value < std::numeric_limits<int16_t>::min() ||
      *value > std::numeric_limits<int16_t>::max())
    return 0;
  return static_cast<int16_t>(*value);
}

long RoundHalfAway(double x) { return static_cast<long>(std::round(x)); }

void WriteLine(std::string_view text) {
  con::Write(text);
  con::LineEnd();
}

void WriteAt(int column, int row, std::string_view text) {
  con::CursorTo(column, row);
  con::Write(text);
}

void WriteNumber(long value, int width) { con::Write(value, width); }

void WriteRightAligned(std::string_view text, int width) {
  if (static_cast<int>(text.size()) < width) {
    con::Write(std::string(width - text.size(), ' '));
  }
  con::Write(text);
}

// The text colour is left equal to the background, so a caller must choose another colour before
// writing, or its text will not show.
void PaintBottomRow(int background) {
  con::TextBackground(background);
  con::TextColour(background);
  con::CursorTo(1, 25);
  con::Write(std::string(79, ' '));
  con::CursorTo(1, 25);
}

void PaintBottomLine(int hintColour, std::string_view hint) {
  PaintBottomRow(7);
  con::TextColour(hintColour);
  con::Write(hint);
}

}  // namespace shell
