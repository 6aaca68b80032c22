// SPDX-License-Identifier: GPL-2.0-or-later
// --help and --version answer on standard output and leave the game directory exactly as it
// was; any other argument still starts the game with the option rules of the calibration.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/game_run.h"

namespace {

namespace fs = std::filesystem;

// Runs the game with one command-line argument and tells a printed answer from a real start by
// whether any screen was recorded. DirectoryContents maps each file name to its contents, so
// comparing the maps from before and after a run catches a file added, removed or altered. The
// parameterised test covers the arguments that only print, the last test one that still opens the
// menu.
std::map<std::string, std::string> DirectoryContents(const e2e::GameDir& dir) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    const std::string name = entry.path().filename().string();
    contents[name] = dir.Read(name);
  }
  return contents;
}

struct AnswerCase {
  const char* argument;
  const char* expectedText;
};

class CommandLineAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(CommandLineAnswer, PrintsAndExitsWithoutTouchingAnyFile) {
  const e2e::GameDir dir;
  // With 255 a game that did start would go on to calibrate.
  dir.Write("config.hob", e2e::ConfigFile({"Hobrik"}, 255));
  const auto before = DirectoryContents(dir);
  e2e::RunOptions options;
  options.args = {GetParam().argument};
  const e2e::GameRun run = dir.Run("8\n", options);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.standardOutput.find(GetParam().expectedText), std::string::npos)
      << run.standardOutput;
  // The menu prompt must not reach standard output either.
  EXPECT_EQ(run.standardOutput.find("Your choice"), std::string::npos);
  EXPECT_TRUE(run.snapshots.empty()) << "the game itself was started";
  EXPECT_EQ(DirectoryContents(dir), before);
}

INSTANTIATE_TEST_SUITE_P(HelpAndVersion, CommandLineAnswer,
                         testing::Values(AnswerCase{"--help", "Usage: skyleap"},
                                         AnswerCase{"--help", "100 a file cannot be read"},
                                         AnswerCase{"--version", "Hobrik's Skyleap 1.71"}));

TEST(CommandLine, AnyOtherArgumentStartsTheGame) {
  const e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Hobrik"}, 7));
  e2e::RunOptions options;
  // This begins with --help, so the test holds only while the argument is compared whole and not
  // by its prefix.
  options.args = {"--helpme"};
  const e2e::GameRun run = dir.Run("8\n", options);
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_FALSE(run.snapshots.empty());
  EXPECT_TRUE(run.snapshots.front().Contains("Your choice"));
}

}  // namespace
