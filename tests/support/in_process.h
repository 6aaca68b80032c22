// SPDX-License-Identifier: GPL-2.0-or-later
// For the tests that call the PC's and the game's procedures in-process: a freshly switched-on
// PC (and game) for each test, in a scratch directory when asked, the screen read back, and a
// procedure run until its keys run out or the program ends.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "pc/console.h"
#include "pc/driver_file.h"
#include "pc/graph.h"
#include "pc/runtime.h"
#include "state/competition_state.h"
#include "state/game_state.h"
#include "state/jump_state.h"
#include "support/fresh_game.h"
#include "support/test_paths.h"
#include "testing/test_hooks.h"

namespace in_process {

// Where a test starts: the bare PC in the test's own directory; the PC and the game in an empty
// scratch directory; or as after the game's start-up, in a scratch copy of the supplied assets
// (so that a real jump finds its hill pictures).
enum class Start { kBarePc, kEmptyDirectory, kGameDirectory };

template <Start kStart>
class Fixture : public testing::Test {
 protected:
  void SetUp() override {
    pc::test::ResetMachine();
    if constexpr (kStart == Start::kBarePc) return;
    home_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "skyleap-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
    if constexpr (kStart == Start::kGameDirectory) {
      std::filesystem::copy(testing_paths::kAssetsDir, scratch_,
                            std::filesystem::copy_options::recursive);
      jump_test::StartGameState();
    } else {
      shell::ResetGameState();
      competition::ResetCompetitionState();
      jump::state = jump::JumpState{};
    }
    std::filesystem::current_path(scratch_);
  }
  void TearDown() override {
    pc::test::ResetMachine();
    if (scratch_.empty()) return;
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(scratch_);
  }

  const std::filesystem::path& Scratch() const { return scratch_; }

 private:
  std::filesystem::path home_;
  std::filesystem::path scratch_;
};

using FreshPc = Fixture<Start::kBarePc>;
using InScratch = Fixture<Start::kEmptyDirectory>;
using InGameDirectory = Fixture<Start::kGameDirectory>;

// The exit code the call ends the program with, or -1 when it returns.
inline int EndCode(const std::function<void()>& call) {
  try {
    call();
  } catch (const pc::test::ProgramEnd& end) {
    return end.exitCode;
  }
  return -1;
}

// Runs `procedure` with these keys: true when it returned, false when it was still waiting
// for a key after the last one (an interruption, exit code 255).
template <typename Procedure>
bool Returns(const std::string& keys, Procedure procedure) {
  pc::test::SetKeyScript(keys);
  const int code = EndCode(procedure);
  if (code != -1) {
    EXPECT_EQ(code, 255);
  }
  return code == -1;
}

// Text colour 0..31 (16 and more blink) and background of a cell, both 1-based.
inline int ColourAt(int column, int row) {
  const uint8_t attribute = pc::console::ScreenAttribute(row - 1, column - 1);
  return (attribute & 0x0F) | ((attribute & 0x80) ? 0x10 : 0);
}
inline int BackgroundAt(int column, int row) {
  return (pc::console::ScreenAttribute(row - 1, column - 1) >> 4) & 0x07;
}

// Screen row 1..25 in UTF-8, trailing blanks dropped; and a row as it would read with these
// texts at 1-based columns.
inline std::string Row(int row) { return pc::test::TextRow(row); }
inline std::string RowWith(std::initializer_list<std::pair<int, std::string>> texts) {
  std::string row(80, ' ');
  for (const auto& [column, text] : texts) row.replace(column - 1, text.size(), text);
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

// The whole text screen, rows joined by line ends, trailing blanks dropped.
inline std::string TextScreen() {
  std::string screen;
  for (int row = 1; row <= 25; ++row) screen += pc::test::TextRow(row) + "\n";
  return screen;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The graphics driver file the game looks for, written into `directory`.
inline void WriteDriver(const std::filesystem::path& directory) {
  WriteFile(directory / pc::graph::kDriverFileName, pc::driver_file::Build());
}

// The most memory this process has held so far, in MiB: a reader that kept a whole file would
// raise it by the file's size.
inline long PeakMemoryMiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// A file of `size` bytes that takes no room on disk: `head`, then NULs (a hole), then `tail`.
inline void WriteSparseFile(const std::string& path, const std::string& head, off_t size,
                            const std::string& tail) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0) << path;
  EXPECT_EQ(::pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
  const off_t tailAt = size - static_cast<off_t>(tail.size());
  EXPECT_EQ(::pwrite(fd, tail.data(), tail.size(), tailAt), static_cast<ssize_t>(tail.size()));
  ::close(fd);
}

}  // namespace in_process
