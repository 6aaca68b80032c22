// SPDX-License-Identifier: GPL-2.0-or-later
// Player entry on the headless device: names accepted and rejected, the end of the list, and
// what the config file holds afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell_e2e.h"

namespace {

using shell_e2e::Crlf;

const std::string kBeep = "tone 2000 Hz 15 ms";

std::string SavedPlayers(const std::string& config) {
  // Lines 8 onwards: the count and the names.
  size_t at = 0;
  for (int line = 0; line < 7; ++line) at = config.find("\r\n", at) + 2;
  return config.substr(at);
}

struct EntryCase {
  const char* what;
  std::vector<std::string> before;  // the players of the config file
  std::string typed;                // after choice 4, up to the next menu
  std::string savedPlayers;
  int beeps;
};

TEST(EnterPlayers, AcceptsOneToFourNamesOfAtMostFifteenCharacters) {
  const EntryCase cases[] = {
      {"fifteen characters", {"Hobrik"}, "Abcdefghijklmno\n\n", Crlf({"1", "Abcdefghijklmno"}), 0},
      {"sixteen characters are refused",
       {"Hobrik"},
       "Abcdefghijklmnop\nShort\n\n",
       Crlf({"1", "Short"}),
       1},
      {"an empty first name is refused", {"Hobrik"}, "\n\nSolo\n\n", Crlf({"1", "Solo"}), 2},
      {"two names then Enter",
       {"W", "X", "Y", "Z"},
       "Anna\nBert\n\n",
       Crlf({"2", "Anna", "Bert"}),
       0},
      {"four names end the list",
       {"Hobrik"},
       "Ann\nBen\nCid\nDan\n",
       Crlf({"4", "Ann", "Ben", "Cid", "Dan"}),
       0},
      {"a refused fourth name asks again",
       {"Hobrik"},
       "Ann\nBen\nCid\nDanDanDanDanDanDan\nDan\n",
       Crlf({"4", "Ann", "Ben", "Cid", "Dan"}),
       1},
      {"a refused second name, then Enter",
       {"P", "Q", "R"},
       "Ann\nBenBenBenBenBenBen\n\n",
       Crlf({"1", "Ann"}),
       1},
  };
  for (const EntryCase& c : cases) {
    e2e::GameDir dir;
    shell_e2e::UseConfig(dir, c.before);
    // A fifth field or a list that went on would swallow the "8" and use the script up.
    const e2e::GameRun run = dir.Run("4\n" + c.typed + "8\n");
    EXPECT_EQ(run.exitCode, 0) << c.what;
    EXPECT_EQ(SavedPlayers(dir.Read("config.hob")), c.savedPlayers) << c.what;
    EXPECT_EQ(run.tones, std::vector<std::string>(c.beeps, kBeep)) << c.what;
    EXPECT_EQ(shell_e2e::CountMainMenus(run), 2) << c.what;
  }
}

// The screen at the prompt for player 1: the panel's two lines, the number and the blue field.
TEST(EnterPlayers, DrawsItsPanelOverThePlayers) {
  e2e::GameDir dir;
  shell_e2e::UseConfig(dir, {"Hobrik", "Second"});
  const e2e::GameRun run = dir.Run("4\nAbcdefghijklmnop\nNew\n\n8\n");
  ASSERT_EQ(run.exitCode, 0);
  // Menu, player 1, player 1 again, player 2, menu, and the end.
  ASSERT_EQ(run.snapshots.size(), 6u);
  const e2e::Snapshot& first = run.snapshots[1];
  EXPECT_EQ(shell_e2e::Columns(first.Row(3), 40, 39),
            std::string("    Enter players:") + std::string(21, ' '));
  EXPECT_EQ(shell_e2e::Columns(first.Row(4), 40, 39),
            std::string("    (plain ENTER stops)") + std::string(16, ' '));
  EXPECT_EQ(shell_e2e::Columns(first.Row(5), 40, 39),
            std::string("    1. ") + std::string(32, ' '));
  EXPECT_EQ(shell_e2e::Columns(first.Row(6), 40, 39), std::string(39, ' '))
      << "the old players are gone";
  // After the refusal the typed name is erased and player 1 is asked again.
  const e2e::Snapshot& again = run.snapshots[2];
  EXPECT_EQ(shell_e2e::Columns(again.Row(5), 40, 39),
            std::string("    1. ") + std::string(32, ' '));
  const e2e::Snapshot& second = run.snapshots[3];
  EXPECT_EQ(shell_e2e::Columns(second.Row(5), 40, 39),
            std::string("    1. New") + std::string(29, ' '));
  EXPECT_EQ(shell_e2e::Columns(second.Row(6), 40, 39),
            std::string("    2. ") + std::string(32, ' '));
  const e2e::Snapshot& menu = run.snapshots[4];
  ASSERT_TRUE(shell_e2e::IsMainMenu(menu));
  EXPECT_EQ(shell_e2e::Columns(menu.Row(5), 40, 10), "    1. New");
}

}  // namespace
