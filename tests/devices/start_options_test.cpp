// SPDX-License-Identifier: GPL-2.0-or-later
// The window's command-line options through the real binary: a wrong value is one clear line
// and exit code 1 before anything starts; the game's own options pass through them.
#include <gtest/gtest.h>

#include "support/game_run.h"

namespace {

int Lines(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

TEST(StartOptions, AWrongWindowScaleIsOneLineAndExitCode1) {
  const std::vector<std::vector<std::string>> wrong = {{"--scale", "0"},   {"--scale", "x"},
                                                       {"--scale", "100"}, {"--scale", "2x"},
                                                       {"--scale", "-1"},  {"--scale"}};
  for (const std::vector<std::string>& arguments : wrong) {
    SCOPED_TRACE(arguments.front() + (arguments.size() > 1 ? " " + arguments[1] : ""));
    const e2e::GameDir dir;
    e2e::RunOptions options;
    options.args = arguments;
    const e2e::GameRun run = dir.Run("8\n", options);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(Lines(run.standardError), 1) << run.standardError;
    EXPECT_EQ(run.standardError.rfind("skyleap: --", 0), 0u) << run.standardError;
    EXPECT_TRUE(run.standardOutput.empty());
    EXPECT_TRUE(run.snapshots.empty()) << "the game started";
  }
}

// -x holds the start-up report until Enter: with the window's options around it (which the
// headless device has no use for) the game sees it all the same, and nothing else.
TEST(StartOptions, TheGamesOwnOptionsPassThrough) {
  const e2e::GameDir dir;
  e2e::RunOptions own;
  own.args = {"-x"};
  e2e::RunOptions mixed;
  mixed.args = {"--scale", "3", "-x", "--fullscreen"};
  const e2e::GameRun expected = dir.Run("\n8\n", own);
  const e2e::GameRun run = dir.Run("\n8\n", mixed);
  ASSERT_EQ(expected.exitCode, 0);
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_FALSE(run.snapshots.empty());
  ASSERT_TRUE(expected.snapshots.front().Contains("Waitstate: 20"));
  // The report's first lines; the measured times after them vary from run to run.
  EXPECT_EQ(run.snapshots.front().Row(2), expected.snapshots.front().Row(2));
  EXPECT_EQ(run.snapshots.front().Row(3), expected.snapshots.front().Row(3));
  EXPECT_EQ(run.snapshots.size(), expected.snapshots.size());
}

}  // namespace
