// SPDX-License-Identifier: GPL-2.0-or-later
// The settings menu: the six settings with their values; a setting's number toggles it, or for
// the slowing rate asks for a new one; anything else leaves.
#include "shell/settings_menu.h"

#include <array>
#include <optional>

#include "pc/console.h"
#include "state/game_state.h"
#include "state/menu_input.h"
#include "state/panel.h"
#include "state/screen_writing.h"

namespace shell {

namespace {

namespace console = pc::console;

// DrawSettings prints this number beside the slowing rate, so it must match that label's place in
// kLabels and its case in Setting.
constexpr int kSlowingRateChoice = 5;
// Three blanks, one digit and ". " take 6 columns and each label 45, so values start at column 52
// of the panel.
constexpr int kValueColumn = 52;
// The list starts on row 5, below the title, its underline and a blank line, which puts setting 5
// on row 9.
constexpr int kSlowingRateRow = 9;
constexpr long kMaxTypedSlowingRate = 99;

constexpr std::array<const char*, 6> kLabels = {
    "Jumper leaves a trail during flight......... ",
    "A beep if take-off started too soon......... ",
    "Test jump before every competition.......... ",
    "Automatic statistics........................ ",
    "Slowing rate (for fast machines)............ ",
    "Animation(?)................................ ",
};

uint8_t& Setting(int number) {
  switch (number) {
    case 1: return game.trailOn;
    case 2: return game.earlyBeepOn;
    case 3: return game.testJumpOn;
    case 4: return game.autoStatsOn;
    case 5: return game.slowingRate;
    default: return game.animationOn;
  }
}

void WriteSettingValue(int number) {
  if (number == kSlowingRateChoice)
    WriteNumber(game.slowingRate);
  else
    console::Write(Setting(number) != 0 ? "On" : "Off");
}

void DrawSettings() {
  OpenPanel(9, 5, 72, 20, 2, 15);
  console::CursorTo(1, 2);
  console::Write("                          SETTINGS");
  console::LineEnd();
  console::Write("                         \"\"\"\"\"\"\"\"\"\"");
  console::LineEnd();
  console::LineEnd();
  for (int number = 1; number <= static_cast<int>(kLabels.size()); ++number) {
    console::TextColour(15);
    console::Write("   ");
    WriteNumber(number);
    console::Write(". ");
    console::TextColour(11);
    console::Write(kLabels[number - 1]);
    console::TextColour(15);
    WriteSettingValue(number);
    console::LineEnd();
  }
  console::LineEnd();
  console::Write("   Choice: ");
}

// The two blanks make room for the new number; a third digit of the old one stays visible.
void AskForSlowingRate() {
  // Cursor positions count from the panel's corner, so this relies on the window DrawSettings has
  // just opened.
  console::CursorTo(kValueColumn, kSlowingRateRow);
  console::Write("  ");
  console::CursorTo(kValueColumn, kSlowingRateRow);
  game.inputLine = console::ReadLine();
  const std::optional<long> rate = ParseMenuNumber(game.inputLine);
  // Empty, unreadable or out-of-range input keeps the old rate: 0 and 99 are taken, 100 and -1 are
  // not.
  if (rate && *rate >= 0 && *rate <= kMaxTypedSlowingRate)
    game.slowingRate = static_cast<uint8_t>(*rate);
}

}  // namespace

void SettingsMenu() {
  console::TextBackground(7);
  console::ClearScreen();
  int16_t choice = 0;
  do {
    DrawSettings();
    // Plain Enter or a word reads as 0, which ends the loop.
    choice = ReadMenuNumber();
    if (choice == kSlowingRateChoice) {
      AskForSlowingRate();
    } else if (choice >= 1 && choice <= 6) {
      uint8_t& flag = Setting(choice);
      // Any nonzero value counts as on and becomes 0.
      flag = flag == 0 ? 1 : 0;
    }
  } while (choice >= 1 && choice <= 6);
}

}  // namespace shell
