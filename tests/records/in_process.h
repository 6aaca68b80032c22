// SPDX-License-Identifier: GPL-2.0-or-later
// For the records tests that call the screens in-process: a fresh PC and game working in a
// scratch directory, the screen read back as cells and colours, and running a screen up to the
// key it waits for.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "state/competition_state.h"
#include "pc/console.h"
#include "testing/test_hooks.h"
#include "records_fixtures.h"
#include "state/game_state.h"

namespace records_test {

inline constexpr int kLightCyan = 11;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;
inline constexpr int kBlinkingLightCyan = 27;
inline constexpr int kBlinkingWhite = 31;

// A cell's expected text colour (-1: any) and background, 1-based, and what it shows.
struct ColourCell {
  int column, row, colour, background;
  const char* what;
};

class RecordsScreen : public testing::Test {
 protected:
  void SetUp() override {
    pc::test::ResetMachine();
    shell::ResetGameState();
    competition::ResetCompetitionState();
    home_ = std::filesystem::current_path();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "skyleap-records-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
    std::filesystem::current_path(scratch_);
  }
  void TearDown() override {
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(scratch_);
  }

  // Runs the screen with these keys; true when it stopped waiting for a key after the last
  // one (the script was used up), false when it returned.
  template <typename Screen>
  static bool StopsWaiting(const std::string& keys, Screen screen) {
    pc::test::SetKeyScript(keys);
    try {
      screen();
    } catch (const pc::test::ProgramEnd& end) {
      EXPECT_EQ(end.exitCode, 255);
      return true;
    }
    return false;
  }

  // Screen row 1..25 as 80 cells.
  static std::u32string Row(int row) { return Padded(Cells(pc::test::TextRow(row))); }
  // Text colour 0..31 (16 and more blink) and background of a cell, 1-based.
  static int ColourAt(int column, int row) {
    const uint8_t attribute = pc::console::ScreenAttribute(row - 1, column - 1);
    return (attribute & 0x0F) | ((attribute & 0x80) ? 0x10 : 0);
  }
  static int BackgroundAt(int column, int row) {
    return (pc::console::ScreenAttribute(row - 1, column - 1) >> 4) & 0x07;
  }

  static void ExpectColours(std::initializer_list<ColourCell> cells) {
    for (const ColourCell& cell : cells) {
      if (cell.colour >= 0) {
        EXPECT_EQ(ColourAt(cell.column, cell.row), cell.colour) << cell.what;
      }
      EXPECT_EQ(BackgroundAt(cell.column, cell.row), cell.background) << cell.what;
    }
  }

  static bool FileExists(const std::string& name) { return std::filesystem::exists(name); }
  static std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path home_;
  std::filesystem::path scratch_;
};

}  // namespace records_test
