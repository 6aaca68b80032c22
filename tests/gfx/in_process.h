// SPDX-License-Identifier: GPL-2.0-or-later
// Shared by the graphics tests that call the game's procedures in-process: a fresh emulated PC
// working in a scratch directory of its own, the graphics driver file, and the text screen.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pc/driver_file.h"
#include "pc/graph.h"
#include "pc/runtime.h"
#include "testing/test_hooks.h"

namespace gfx_test {

// A PC just switched on, whose current directory is an empty scratch directory.
class InProcess : public testing::Test {
 protected:
  void SetUp() override {
    pc::test::ResetMachine();
    pc::runtime::SetExitProc(nullptr);
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "skyleap-gfx-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
    std::filesystem::current_path(scratch_);
  }
  void TearDown() override {
    pc::graph::CloseGraph();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(scratch_);
  }

  const std::filesystem::path& Scratch() const { return scratch_; }

  static void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static void WriteDriver(const std::filesystem::path& directory) {
    WriteFile(directory / pc::graph::kDriverFileName, pc::driver_file::Build());
  }

  // The whole text screen, rows joined by line ends, trailing blanks dropped.
  static std::string TextScreen() {
    std::string screen;
    for (int row = 1; row <= 25; ++row) screen += pc::test::TextRow(row) + "\n";
    return screen;
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path scratch_;
};

// Runs `body`, which must end the program, and returns the exit code it ended with.
template <typename Body>
int ExitCodeOf(Body body) {
  try {
    body();
  } catch (const pc::test::ProgramEnd& end) {
    return end.exitCode;
  }
  ADD_FAILURE() << "the program did not end";
  return -1;
}

}  // namespace gfx_test
