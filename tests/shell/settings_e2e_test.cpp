// SPDX-License-Identifier: GPL-2.0-or-later
// The settings menu on the headless device: toggles, the slowing rate and the ways out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "shell_e2e.h"

namespace {

using shell_e2e::Crlf;
using shell_e2e::ScreenRow;

struct SettingsCase {
  const char* what;
  std::string typed;  // after choice 5 of the main menu, up to the menu's return
  std::string saved;  // the six setting lines of the config file afterwards
};

// Starting from trail off, beep on, test jump off, statistics off, animation on, rate 20.
TEST(SettingsMenu, ChangesOneSettingPerLine) {
  const SettingsCase cases[] = {
      {"trail on", "1\n0\n", Crlf({"1", "1", "0", "0", "1", "20"})},
      {"trail twice", "1\n1\n0\n", Crlf({"0", "1", "0", "0", "1", "20"})},
      {"every flag", "1\n2\n3\n4\n6\n0\n", Crlf({"1", "0", "1", "1", "0", "20"})},
      {"rate 99", "5\n99\n0\n", Crlf({"0", "1", "0", "0", "1", "99"})},
      {"rate 0", "5\n0\n0\n", Crlf({"0", "1", "0", "0", "1", "0"})},
      {"rate with leading blanks", "5\n  7\n0\n", Crlf({"0", "1", "0", "0", "1", "7"})},
      // A refused rate keeps the menu open: the 6 that follows toggles the animation.
      {"rate 100", "5\n100\n6\n0\n", Crlf({"0", "1", "0", "0", "0", "20"})},
      {"rate -1", "5\n-1\n6\n0\n", Crlf({"0", "1", "0", "0", "0", "20"})},
      {"rate 7x", "5\n7x\n6\n0\n", Crlf({"0", "1", "0", "0", "0", "20"})},
      {"rate empty", "5\n\n6\n0\n", Crlf({"0", "1", "0", "0", "0", "20"})},
      {"choice 7 leaves", "7\n", Crlf({"0", "1", "0", "0", "1", "20"})},
      {"empty line leaves", "\n", Crlf({"0", "1", "0", "0", "1", "20"})},
      {"a word leaves", "1x\n", Crlf({"0", "1", "0", "0", "1", "20"})},
      {"choice -1 leaves", "-1\n", Crlf({"0", "1", "0", "0", "1", "20"})},
  };
  for (const SettingsCase& c : cases) {
    e2e::GameDir dir;
    dir.Write("config.hob", e2e::ConfigFile({"Hobrik"}, 20, "Team Hobrik", 0, 1, 0, 0, 1));
    const e2e::GameRun run = dir.Run("5\n" + c.typed + "8\n");
    EXPECT_EQ(run.exitCode, 0) << c.what;
    EXPECT_EQ(dir.Read("config.hob").substr(0, c.saved.size()), c.saved) << c.what;
    EXPECT_EQ(shell_e2e::CountMainMenus(run), 2) << c.what;
  }
}

TEST(SettingsMenu, DrawsTheSixSettingsWithTheirValues) {
  e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Hobrik"}, 20, "Team Hobrik", 1, 0, 1, 0, 0));
  const e2e::GameRun run = dir.Run("5\n0\n8\n");
  ASSERT_EQ(run.exitCode, 0);
  const e2e::Snapshot* settings = run.Find("SETTINGS");
  ASSERT_NE(settings, nullptr);
  const std::string expected[25] = {
      ScreenRow({}),
      ScreenRow({}),
      ScreenRow({}),
      ScreenRow({}),
      ScreenRow({}),
      ScreenRow({{9, "                          SETTINGS"}}),
      ScreenRow({{9, "                         \"\"\"\"\"\"\"\"\"\""}}),
      ScreenRow({}),
      ScreenRow({{9, "   1. Jumper leaves a trail during flight......... On"}}),
      ScreenRow({{9, "   2. A beep if take-off started too soon......... Off"}}),
      ScreenRow({{9, "   3. Test jump before every competition.......... On"}}),
      ScreenRow({{9, "   4. Automatic statistics........................ Off"}}),
      ScreenRow({{9, "   5. Slowing rate (for fast machines)............ 20"}}),
      ScreenRow({{9, "   6. Animation(?)................................ Off"}}),
      ScreenRow({}),
      ScreenRow({{9, "   Choice: "}}),
      ScreenRow({}),
      ScreenRow({}),
      ScreenRow({}),
      ScreenRow({}),
      ScreenRow({}),
      ScreenRow({}),
      ScreenRow({}),
      ScreenRow({}),
      ScreenRow({}),
  };
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(settings->Row(row), expected[row - 1]) << "row " << row;
}

// A rate of three digits (the jump's "+" key can make one) is shown whole; the two blanks of
// the rate prompt erase only its first two digits.
TEST(SettingsMenu, AThreeDigitRateIsShownAndPartlyErasedAtItsPrompt) {
  e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Hobrik"}, 150));
  const e2e::GameRun run = dir.Run("5\n5\n42\n0\n8\n");
  ASSERT_EQ(run.exitCode, 0);
  const e2e::Snapshot* settings = run.Find("SETTINGS");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(shell_e2e::Columns(settings->Row(13), 9, 54),
            "   5. Slowing rate (for fast machines)............ 150");
  const auto prompt =
      std::find_if(run.snapshots.begin(), run.snapshots.end(), [](const e2e::Snapshot& s) {
        return s.Contains("SETTINGS") && shell_e2e::Columns(s.Row(13), 60, 3) == "  0";
      });
  EXPECT_NE(prompt, run.snapshots.end()) << "no snapshot shows the rate prompt over 150";
  EXPECT_NE(dir.Read("config.hob").find("\r\n42\r\n"), std::string::npos);
}

}  // namespace
