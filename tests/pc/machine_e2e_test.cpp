// SPDX-License-Identifier: GPL-2.0-or-later
// The emulated PC seen from outside: the real game run on the headless device, its exit codes,
// screen log and final screen on standard output.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/game_run.h"

namespace {

TEST(Machine, AUsedUpScriptEndsTheRunAsAnInterruptionAndSavesNothing) {
  e2e::GameDir dir;
  std::string config = dir.Read("config.hob");
  e2e::GameRun run = dir.Run("");
  EXPECT_EQ(run.exitCode, 255);
  ASSERT_GE(run.snapshots.size(), 2u);  // the wait that found no key, and the exit
  EXPECT_EQ(run.snapshots.front().number, 1);
  EXPECT_FALSE(run.snapshots.front().graphics);
  EXPECT_EQ(dir.Read("config.hob"), config);
}

TEST(Machine, CtrlBreakInterrupts) {
  e2e::GameDir dir;
  e2e::GameRun run = dir.Run("<ctrl-break>");
  EXPECT_EQ(run.exitCode, 255);
}

TEST(Machine, TheScreenLogHoldsNumberedSnapshotsOfTwentyFiveFullRows) {
  e2e::GameDir dir;
  e2e::GameRun run = dir.Run("");
  for (size_t i = 0; i < run.snapshots.size(); ++i) {
    const e2e::Snapshot& snapshot = run.snapshots[i];
    EXPECT_EQ(snapshot.number, static_cast<int>(i) + 1);
    ASSERT_EQ(snapshot.rows.size(), 25u);
  }
  EXPECT_EQ(run.screenLog.rfind("=== 1 text\n", 0), 0u);
}

TEST(Machine, AMalformedNumberIsRuntimeError106OnTheScreenAndAsExitCode) {
  e2e::GameDir dir;
  dir.Write("topten.hob", "Hobrik\r\nfirst\r\n");
  e2e::GameRun run = dir.Run("");
  EXPECT_EQ(run.exitCode, 106);
  EXPECT_NE(run.standardOutput.find("Runtime error 106: invalid numeric format"), std::string::npos)
      << run.standardOutput;
  EXPECT_TRUE(run.Last().Contains("Runtime error 106: invalid numeric format"));
}

TEST(Machine, TooLittleMemoryForThePictureBufferIsRuntimeError203) {
  e2e::GameDir dir;
  e2e::RunOptions options;
  options.env["SKYLEAP_MEMORY"] = "1000";
  e2e::GameRun run = dir.Run("", options);
  EXPECT_EQ(run.exitCode, 203);
  EXPECT_NE(run.standardOutput.find("Runtime error 203"), std::string::npos);
}

// A number setting that is not one is ignored: the game runs as without it, after one short
// line on standard error that names the setting and shows a value no control character steers.
TEST(Machine, ANumberSettingThatIsNoNumberIsIgnoredWithOneLine) {
  const struct {
    const char* name;
    std::string value;
    std::string shown;
  } cases[] = {
      {"SKYLEAP_SEED", "abc", "abc"},
      {"SKYLEAP_SEED", "-1", "-1"},
      {"SKYLEAP_SEED", "99999999999999999999", "99999999999999999999"},
      {"SKYLEAP_SEED", "12 ", "12 "},
      {"SKYLEAP_MEMORY", "lots", "lots"},
      {"SKYLEAP_MEMORY", "1\x1b[2J", "1?[2J"},
      {"SKYLEAP_MEMORY", std::string(100000, '7') + "x", std::string(40, '7') + "..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value.substr(0, 30));
    e2e::GameDir dir;
    e2e::RunOptions options;
    options.env[c.name] = c.value;
    const e2e::GameRun run = dir.Run("8\n", options);
    EXPECT_EQ(run.exitCode, 0) << run.standardOutput;
    const std::string line =
        "skyleap: " + std::string(c.name) + "=" + c.shown + " is not a whole number from 0 to ";
    EXPECT_EQ(run.standardError.find(line), 0u) << run.standardError;
    EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1)
        << run.standardError;
    EXPECT_LT(run.standardError.size(), 160u) << "the whole value was shown";
  }
}

TEST(Machine, TheFinalTextScreenGoesToStandardOutputWithoutBlankRows) {
  e2e::GameDir dir;
  dir.Remove("topten.hob");
  e2e::GameRun run = dir.Run("");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.standardOutput,
            "Error #92A: Kuka on hukannut TOPTEN.HOB:n? Perkeleen Tulpo, oliko se sinä?!\n");
}

TEST(Machine, ASeedMakesRunsRepeatable) {
  e2e::GameDir dir;
  e2e::RunOptions options;
  options.seed = 42;
  e2e::GameRun first = dir.Run("", options);
  e2e::GameRun second = dir.Run("", options);
  EXPECT_EQ(first.screenLog, second.screenLog);
}

}  // namespace
