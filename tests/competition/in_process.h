// SPDX-License-Identifier: GPL-2.0-or-later
// For the competition tests that call the game's procedures in-process: a fresh PC and game in
// a scratch directory holding the supplied assets (so the real jump finds its hill pictures),
// the screen read back as text and colours, and running a procedure until its keys run out.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "state/competition_state.h"
#include "gfx/hill_picture.h"
#include "state/jump_state.h"
#include "pc/console.h"
#include "pc/runtime.h"
#include "state/game_state.h"
#include "support/test_paths.h"
#include "testing/test_hooks.h"

namespace competition_test {

class InProcess : public testing::Test {
 protected:
  void SetUp() override {
    pc::test::ResetMachine();
    // The start-up allocates the picture buffer; the old one went with the machine.
    gfx::pictureBuffer = pc::runtime::GetMem(gfx::kPictureBufferSize);
    jump::state = jump::JumpState{};
    shell::ResetGameState();
    shell::game.slowingRate = 20;
    competition::ResetCompetitionState();
    home_ = std::filesystem::current_path();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "skyleap-competition-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
    std::filesystem::copy(testing_paths::kAssetsDir, scratch_,
                          std::filesystem::copy_options::recursive);
    std::filesystem::current_path(scratch_);
  }
  void TearDown() override {
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(scratch_);
  }

  // Runs `procedure` with these keys; true when it returned, false when it was still waiting
  // for a key after the last one.
  template <typename Procedure>
  static bool Returns(const std::string& keys, Procedure procedure) {
    pc::test::SetKeyScript(keys);
    try {
      procedure();
    } catch (const pc::test::ProgramEnd& end) {
      EXPECT_EQ(end.exitCode, 255);
      return false;
    }
    return true;
  }

  static std::string Row(int row) { return pc::test::TextRow(row); }
  // A screen row as Row gives it: texts at 1-based columns, trailing blanks dropped.
  static std::string RowWith(std::initializer_list<std::pair<int, std::string>> texts) {
    std::string row(80, ' ');
    for (const auto& [column, text] : texts) row.replace(column - 1, text.size(), text);
    return row.substr(0, row.find_last_not_of(' ') + 1);
  }
  // Text colour 0..31 (16 and more blink) and background of a cell, both 1-based.
  static int ColourAt(int column, int row) {
    const uint8_t attribute = pc::console::ScreenAttribute(row - 1, column - 1);
    return (attribute & 0x0F) | ((attribute & 0x80) ? 0x10 : 0);
  }
  static int BackgroundAt(int column, int row) {
    return (pc::console::ScreenAttribute(row - 1, column - 1) >> 4) & 0x07;
  }

 private:
  std::filesystem::path home_;
  std::filesystem::path scratch_;
};

}  // namespace competition_test
