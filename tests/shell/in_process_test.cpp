// SPDX-License-Identifier: GPL-2.0-or-later
// The shell's procedures called in-process on the emulated PC: what loading and player entry do
// to the roster slots, and the colours of the screens.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pc/console.h"
#include "shell/data_files.h"
#include "shell/main_menu.h"
#include "shell/player_entry.h"
#include "shell/settings_menu.h"
#include "state/competition_state.h"
#include "state/game_state.h"
#include "support/game_run.h"
#include "support/in_process.h"
#include "testing/test_hooks.h"

namespace {

using shell::game;

// Runs the test inside a fresh game directory, on a PC just switched on.
class InGameDir : public in_process::InGameDirectory {
 protected:
  // Binary mode keeps the CR LF line ends as given. The temporary stream closes at the end of the
  // statement, so the file is complete before a procedure loads it.
  void WriteConfig(const std::string& text) const {
    std::ofstream(Scratch() / "config.hob", std::ios::binary) << text;
  }

  // Runs `procedure` with the keys: 0 when it returns, else the exit code it ended the program
  // with (255 for a used-up script).
  template <typename Procedure>
  static int Run(const std::string& keys, Procedure procedure) {
    // The script must be in place before the procedure starts, since the procedure reads its keys
    // from it.
    pc::test::SetKeyScript(keys);
    const int code = in_process::EndCode(procedure);
    // `EndCode` gives -1 for a procedure that returned, which the tests see as 0.
    return code == -1 ? 0 : code;
  }
};

uint8_t Attribute(int row, int column) {  // 1-based, as on the screen
  // The console counts cells from 0, so row 1, column 1 here is its cell 0, 0.
  return pc::console::ScreenAttribute(row - 1, column - 1);
}

// The background goes into the high four bits and the text colour into the low four: `Colours(15,
// 4)` is 0x4F.
constexpr uint8_t Colours(int text, int background) {
  return static_cast<uint8_t>(background << 4 | text);
}

TEST_F(InGameDir, ThreePlayersFillSlots48To50AndSlot47KeepsItsBuiltInName) {
  WriteConfig(e2e::ConfigFile({"Ann", "Ben", "Cid"}));
  // With an empty script, a result of 0 also shows that loading asks for no key.
  ASSERT_EQ(Run("", shell::LoadDataFiles), 0);
  EXPECT_EQ(game.playerCount, 3);
  // Players fill the roster downwards from slot 50, so the third one lands in slot 48 and slot 47
  // is the first left alone.
  EXPECT_EQ(game.roster[50], "Ann");
  EXPECT_EQ(game.roster[49], "Ben");
  EXPECT_EQ(game.roster[48], "Cid");
  EXPECT_EQ(game.roster[47], shell::kRosterNames[47]);
  for (int slot = 47; slot <= 50; ++slot)
    EXPECT_EQ(game.rosterDefault[slot], shell::kRosterNames[slot]) << slot;
}

TEST_F(InGameDir, LoadingClearsTheTeamMode) {
  WriteConfig(e2e::ConfigFile({"Ann"}));
  // Set beforehand, so the 0 below must come from loading and not from the initial state.
  competition::state.teamMode = 1;
  ASSERT_EQ(Run("", shell::LoadDataFiles), 0);
  EXPECT_EQ(competition::state.teamMode, 0);
}

TEST_F(InGameDir, FewerPlayersGiveTheFreedSlotsTheirBuiltInNamesBack) {
  WriteConfig(e2e::ConfigFile({"Ann", "Ben", "Cid", "Dan"}));
  ASSERT_EQ(Run("", shell::LoadDataFiles), 0);
  // Non-zero marks in slots 47 to 51, with slot 46 just below them as the neighbour that must not
  // be touched.
  for (int slot = 47; slot <= 51; ++slot)
    competition::state.cupPoints[slot] = static_cast<int16_t>(slot);
  competition::state.cupPoints[46] = 46;
  competition::state.playerPlace = {3, 4, 5, 6, 7};
  // The empty third line ends the list after two names, which frees slots 48 and 47, where Cid and
  // Dan were.
  ASSERT_EQ(Run("Eve\nFay\n\n", shell::EnterPlayers), 0);
  EXPECT_EQ(game.playerCount, 2);
  EXPECT_EQ(game.roster[50], "Eve");
  EXPECT_EQ(game.roster[49], "Fay");
  EXPECT_EQ(game.roster[48], shell::kRosterNames[48]);
  EXPECT_EQ(game.roster[47], shell::kRosterNames[47]);
  for (int slot = 47; slot <= 51; ++slot) EXPECT_EQ(competition::state.cupPoints[slot], 0) << slot;
  EXPECT_EQ(competition::state.cupPoints[46], 46) << "a computer jumper keeps his points";
  for (int player = 0; player <= 4; ++player) EXPECT_EQ(competition::state.playerPlace[player], 0);

  // Goes on from the state the previous entry left: one name instead of two, so Fay's slot 49 must
  // get its built-in name back.
  ASSERT_EQ(Run("Gil\n\n", shell::EnterPlayers), 0);
  EXPECT_EQ(game.playerCount, 1);
  EXPECT_EQ(game.roster[49], shell::kRosterNames[49]);
}

TEST_F(InGameDir, TheMainMenuIsDrawnInItsColours) {
  WriteConfig(e2e::ConfigFile({"Ann", "Ben"}));
  // The empty script ends the program while the menu waits for its line.
  ASSERT_EQ(Run("", shell::RunGame), 255);
  // The screen contents outlive the ended procedure, so the colours can be read afterwards.
  EXPECT_EQ(Attribute(1, 1), Colours(7, 1)) << "blue screen";
  EXPECT_EQ(Attribute(25, 80), Colours(7, 1));
  // This cell and row 24, column 38 are both red, and column 39, checked further down, is already
  // blue again.
  EXPECT_EQ(Attribute(2, 3), Colours(15, 4)) << "red menu panel";
  EXPECT_EQ(Attribute(24, 38), Colours(15, 4));
  EXPECT_EQ(Attribute(4, 15), Colours(15, 4)) << "title";
  EXPECT_EQ(Attribute(9, 10), Colours(15, 4)) << "menu line";
  EXPECT_EQ(Attribute(3, 44), Colours(15, 5)) << "\"Players:\"";
  EXPECT_EQ(Attribute(5, 47), Colours(11, 5)) << "player 1";
  EXPECT_EQ(Attribute(9, 78), Colours(15, 5)) << "magenta players panel";
  EXPECT_EQ(Attribute(12, 55), Colours(15, 3)) << "TOP TEN title";
  EXPECT_EQ(Attribute(13, 46), Colours(11, 3)) << "column heads";
  EXPECT_EQ(Attribute(14, 46), Colours(14, 3)) << "entry 1";
  EXPECT_EQ(Attribute(23, 73), Colours(14, 3)) << "entry 10's score";
  EXPECT_EQ(Attribute(24, 78), Colours(15, 3)) << "cyan top-ten panel";
  EXPECT_EQ(Attribute(10, 39), Colours(7, 1)) << "gap between the panels";
  EXPECT_EQ(Attribute(10, 40), Colours(7, 1)) << "gap between players and top ten";
}

TEST_F(InGameDir, TheSettingsMenuIsDrawnInItsColours) {
  WriteConfig(e2e::ConfigFile({"Ann"}));
  ASSERT_EQ(Run("", shell::LoadDataFiles), 0);
  // The settings menu is called directly here, without the main menu before it, so the test itself
  // sets the window to the full screen.
  pc::console::Window(1, 1, 80, 25);
  ASSERT_EQ(Run("", shell::SettingsMenu), 255);
  // The mask keeps the three background bits, so the text colour of this cell does not matter.
  EXPECT_EQ(Attribute(1, 1) & 0x70, 0x70) << "light grey around";
  EXPECT_EQ(Attribute(5, 9), Colours(15, 2)) << "green window";
  EXPECT_EQ(Attribute(20, 72), Colours(15, 2));
  EXPECT_EQ(Attribute(9, 12), Colours(15, 2)) << "setting number";
  EXPECT_EQ(Attribute(9, 20), Colours(11, 2)) << "label";
  EXPECT_EQ(Attribute(9, 60), Colours(15, 2)) << "value";
}

TEST_F(InGameDir, PlayerEntryShowsABlueFieldAfterTheNumber) {
  WriteConfig(e2e::ConfigFile({"Ann"}));
  ASSERT_EQ(Run("", shell::LoadDataFiles), 0);
  ASSERT_EQ(Run("", shell::EnterPlayers), 255);
  EXPECT_EQ(Attribute(5, 44), Colours(11, 5)) << "the number 1";
  // Columns 47 to 61 make a field of 15 cells, the length of the longest name that is accepted.
  EXPECT_EQ(Attribute(5, 47), Colours(11, 1)) << "field start";
  EXPECT_EQ(Attribute(5, 61), Colours(11, 1)) << "field end";
  EXPECT_EQ(Attribute(5, 62), Colours(15, 5)) << "after the field";
}

// The 38 blanks of a refusal erase the rest of the field's row and run on into the first six
// columns of the next: of a 40-character name wrapped there, the last two characters stay.
TEST_F(InGameDir, TheBlanksOfARefusalRunIntoTheNextRow) {
  WriteConfig(e2e::ConfigFile({"Ann"}));
  ASSERT_EQ(Run("", shell::LoadDataFiles), 0);
  // The 32 B's fill columns 47 to 78 of row 6, and the eight letters "CDEFGHIJ" wrap to columns 40
  // to 47 of row 7.
  const std::string longName = std::string(32, 'B') + "CDEFGHIJ";
  // "Ann" is accepted, the long name is refused, and the script runs out when player 2 is asked
  // again, hence 255.
  ASSERT_EQ(Run("Ann\n" + longName + "\n", shell::EnterPlayers), 255);
  // 32 of the 38 blanks cover the B's and the other six cover "CDEFGH" in columns 40 to 45, so
  // "IJ" remains in columns 46 and 47.
  EXPECT_EQ(pc::test::TextRow(7), std::string(45, ' ') + "IJ");
  for (int column = 40; column <= 45; ++column)
    EXPECT_EQ(Attribute(7, column), Colours(15, 5)) << column;
  EXPECT_EQ(Attribute(7, 46), Colours(11, 1)) << "the typed text's colours";
  EXPECT_EQ(Attribute(6, 47), Colours(11, 1)) << "player 2's field is drawn again";
  // Offset 39 is column 40. Nothing follows the number, so the refused name is gone from this row.
  EXPECT_EQ(pc::test::TextRow(6).substr(39), "    2.");
  // One refusal gives one tone; the accepted "Ann" gives none.
  EXPECT_EQ(pc::test::Tones(), std::vector<std::string>{"tone 2000 Hz 15 ms"});
}

// Each prompt reads its line with the cursor where the typed text belongs (window-relative).
TEST_F(InGameDir, PromptsReadWhereTheTypedTextBelongs) {
  const struct {
    const char* what;
    void (*procedure)();
    const char* keys;
    // Player 1's column 8, row 4 is screen column 47, row 5, where the blue field starts, because
    // the window begins at column 40, row 2.
    int column, row;
  } prompts[] = {
      {"menu choice", shell::RunGame, "", 21, 17},
      {"settings choice", shell::SettingsMenu, "", 12, 12},
      {"slowing rate", shell::SettingsMenu, "5\n", 52, 9},
      {"player 1", shell::EnterPlayers, "", 8, 4},
      {"player 2", shell::EnterPlayers, "Ann\n", 8, 5},
  };
  for (const auto& prompt : prompts) {
    // All prompts run within one test, so the machine is reset each time to keep one case's screen
    // and cursor out of the next.
    pc::test::ResetMachine();
    WriteConfig(e2e::ConfigFile({"Ann"}));
    ASSERT_EQ(Run("", shell::LoadDataFiles), 0);
    pc::console::Window(1, 1, 80, 25);
    // 255 means that the script ran out while the procedure waited for input, so the cursor still
    // stands at the prompt being checked.
    ASSERT_EQ(Run(prompt.keys, prompt.procedure), 255) << prompt.what;
    EXPECT_EQ(pc::console::CursorColumn(), prompt.column) << prompt.what;
    EXPECT_EQ(pc::console::CursorRow(), prompt.row) << prompt.what;
  }
}

}  // namespace
