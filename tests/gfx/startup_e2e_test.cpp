// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics unit seen through the real binary on the headless device: the speed calibration
// at start-up and its report, the graphics driver's path prompt and fatal errors, and what the
// player sees when a hill picture is missing or damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gfx/speed_table.h"
#include "pc/graph.h"
#include "support/game_run.h"

namespace {

namespace graph = pc::graph;

// Each test fills a fresh game directory, runs the game once with scripted keys and then checks
// the exit code, the screen snapshots and what the run left in config.hob. The rate given to
// ConfigFile steers the start: 255 makes the game calibrate, which needs the graphics driver,
// while another rate is kept unless -l forces a calibration. Choice 8 at the menu exits and saves,
// so a test that reads back the rate has to get that far. Keys must cover every wait, because
// running out of them ends the game with code 255.
std::string ConfigLine(const e2e::GameDir& dir, int line) {
  std::istringstream in(dir.Read("config.hob"));
  std::string text;
  for (int i = 0; i < line && std::getline(in, text);) ++i;
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

// The rate is the sixth line of config.hob; std::stoi throws if that line holds no number, which
// fails the test.
int SavedSlowingRate(const e2e::GameDir& dir) { return std::stoi(ConfigLine(dir, 6)); }

// The number after `label` on the snapshot's row that starts with it, or -1.
int NumberAfter(const e2e::Snapshot& snapshot, const std::string& label) {
  // A match at position 0 means the row begins with the label. std::stoi skips blanks before the
  // number and stops at the first character after it, so the padding of a screen row does no harm.
  for (const std::string& row : snapshot.rows)
    if (row.rfind(label, 0) == 0) return std::stoi(row.substr(label.size()));
  return -1;
}

e2e::RunOptions WithArguments(std::vector<std::string> arguments) {
  e2e::RunOptions options;
  options.args = std::move(arguments);
  return options;
}

// The text comes from GraphErrorMsg, so a rewording there changes the expectation as well.
const std::string kDriverError = "Graphics error: " + graph::GraphErrorMsg(graph::grFileNotFound);
const std::string kPathPrompt = "Enter full path to BGI driver or type <Ctrl-Break> to quit:";

TEST(StartUp, AnUncalibratedSettingIsCalibratedAndSaved) {
  e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Hobrik"}, 255));
  e2e::GameRun run = dir.Run("8\n");
  ASSERT_EQ(run.exitCode, 0) << run.standardOutput;
  int rate = SavedSlowingRate(dir);
  EXPECT_GE(rate, 0);
  EXPECT_LE(rate, 20);
}

// The elapsed time is not fixed here, only its agreement with the rate: a report of "Aika: 8" must
// come with "Waitstate: 4", and 4 must then be saved. The first Enter releases the report, the 8
// leaves the menu.
TEST(StartUp, TheReportShowsTheTimeTheRateWasChosenFrom) {
  e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Hobrik"}, 255));
  e2e::GameRun run = dir.Run("\n8\n", WithArguments({"-x"}));
  ASSERT_EQ(run.exitCode, 0) << run.standardOutput;
  const e2e::Snapshot* report = run.Find("Waitstate: ");
  ASSERT_NE(report, nullptr) << run.screenLog;
  int elapsed = NumberAfter(*report, "Aika: ");
  ASSERT_GE(elapsed, 0) << run.screenLog;
  EXPECT_EQ(NumberAfter(*report, "Waitstate: "),
            gfx::SlowingRateFor(static_cast<uint8_t>(elapsed)));
  EXPECT_EQ(SavedSlowingRate(dir), NumberAfter(*report, "Waitstate: "));
}

struct KeptCase {
  std::vector<std::string> args;
  std::string aika;
};

class CalibratedSetting : public testing::TestWithParam<KeptCase> {};

// The diagnostics hold the report on the screen until Enter.
TEST_P(CalibratedSetting, IsKeptAndTheReportShowsTheArgumentCountPlusOne) {
  e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Hobrik"}, 7));
  e2e::GameRun run = dir.Run("\n8\n", WithArguments(GetParam().args));
  ASSERT_EQ(run.exitCode, 0) << run.standardOutput;
  ASSERT_FALSE(run.snapshots.empty());
  const e2e::Snapshot& report = run.snapshots.front();
  EXPECT_FALSE(report.graphics);
  EXPECT_EQ(report.Row(2).substr(0, 13), "Wait a sec...");
  EXPECT_EQ(report.Row(3).substr(0, 12), "Waitstate: 7");
  // The blank after the expected text ends the number, so "Aika: 2" does not match a report of
  // "Aika: 25".
  EXPECT_EQ(report.Row(4).substr(0, GetParam().aika.size() + 1), GetParam().aika + " ");
  EXPECT_EQ(report.Row(5).substr(0, 4), "0 0 ");
  EXPECT_EQ(SavedSlowingRate(dir), 7);
}

// One argument gives 1 + 1 = 2 and two give 3. The second case also shows that the switch works in
// upper case and that an extra word is merely counted.
INSTANTIATE_TEST_SUITE_P(Arguments, CalibratedSetting,
                         testing::Values(KeptCase{{"-x"}, "Aika: 2"},
                                         KeptCase{{"-X", "again"}, "Aika: 3"}));

TEST(StartUp, DiagnosticsWaitForEnterBeforeTheMenu) {
  e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Hobrik"}, 7));
  e2e::GameRun run = dir.Run("", WithArguments({"-x"}));
  EXPECT_EQ(run.exitCode, 255) << "the keys ran out while it waited";
  ASSERT_FALSE(run.snapshots.empty());
  EXPECT_TRUE(run.snapshots.front().Contains("Waitstate: 7"));
  EXPECT_EQ(run.Find("Your choice: "), nullptr) << "no menu before Enter";
}

TEST(StartUp, WithoutDiagnosticsTheMenuComesStraightAway) {
  e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Hobrik"}, 7));
  e2e::GameRun run = dir.Run("8\n");
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_FALSE(run.snapshots.empty());
  EXPECT_FALSE(run.snapshots.front().Contains("Waitstate: "));
  EXPECT_TRUE(run.snapshots.front().Contains("Your choice: "));
}

// 77 is neither the uncalibrated 255 nor a rate the calibration can give, so a saved value of at
// most 20 proves that it was replaced.
TEST(StartUp, ForcedCalibrationReplacesAKeptSetting) {
  e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Hobrik"}, 77));
  e2e::GameRun run = dir.Run("8\n", WithArguments({"-l"}));
  ASSERT_EQ(run.exitCode, 0) << run.standardOutput;
  EXPECT_LE(SavedSlowingRate(dir), 20);
}

TEST(GraphicsDriver, AMissingDriverAsksForItsDirectoryAndGoesOn) {
  e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Hobrik"}, 255));
  std::filesystem::create_directory(dir.Path() / "bgi");
  // The copy has to be made before the original is removed, since it is read from there.
  dir.Write("bgi/VGA256.BGI", dir.Read("VGA256.BGI"));
  dir.Remove("VGA256.BGI");
  // An empty answer tries the current directory again; the second answer finds the file.
  e2e::GameRun run = dir.Run("\nbgi\n8\n");
  ASSERT_EQ(run.exitCode, 0) << run.standardOutput;
  ASSERT_GE(run.snapshots.size(), 3u) << run.screenLog;
  // Both prompts must repeat the error: the first comes from the start itself, the second from the
  // empty answer.
  for (int ask = 0; ask < 2; ++ask) {
    const e2e::Snapshot& prompt = run.snapshots[ask];
    EXPECT_FALSE(prompt.graphics);
    EXPECT_TRUE(prompt.Contains(kDriverError)) << ask;
    EXPECT_TRUE(prompt.Contains(kPathPrompt)) << ask;
  }
  EXPECT_TRUE(run.snapshots[2].Contains("Your choice: ")) << "on to the menu";
  EXPECT_LE(SavedSlowingRate(dir), 20) << "the calibration ran once the driver was found";
}

// Only a missing driver file leads to the path prompt. One that is found but is no driver ends the
// game at once, before the menu and its save.
TEST(GraphicsDriver, AnInvalidDriverEndsWithExitCode1OnTheTextScreen) {
  e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Hobrik"}, 255));
  dir.Write("VGA256.BGI", "not a driver at all");
  e2e::GameRun run = dir.Run("8\n");
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_FALSE(run.snapshots.empty());
  EXPECT_FALSE(run.Last().graphics);
  EXPECT_TRUE(
      run.Last().Contains("Graphics error: " + graph::GraphErrorMsg(graph::grInvalidDriver)))
      << run.screenLog;
  EXPECT_FALSE(run.Last().Contains(kPathPrompt));
  EXPECT_EQ(ConfigLine(dir, 6), "255") << "nothing saved";
}

// Free practice on the first hill: tick it with a blank and start with Enter.
const std::string kPracticeOnHill0 = "3\n \n";

TEST(PictureAtTheJump, AMissingPictureEndsOnTheTextScreenWithTwoLines) {
  e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Hobrik"}, 20));
  dir.Remove("hill00.pcx");
  e2e::GameRun run = dir.Run(kPracticeOnHill0);
  // The game ends by itself here. Had it gone on to wait for a key, the script would have run out
  // and the code would be 255.
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_FALSE(run.Last().graphics);
  EXPECT_NE(run.standardOutput.find("Hill picture hill00.pcx not found.\n"
                                    "Minnes helvettiin se on hukkunut, H\u00c4H?"),
            std::string::npos)
      << run.standardOutput;
}

TEST(PictureAtTheJump, ATruncatedPictureEndsOnTheTextScreenSayingSo) {
  e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Hobrik"}, 20));
  // The cut must fall inside the picture data; the file still opens, so the message differs from
  // that of a missing picture.
  dir.Write("hill00.pcx", dir.Read("hill00.pcx").substr(0, 3000));
  e2e::GameRun run = dir.Run(kPracticeOnHill0);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_FALSE(run.Last().graphics);
  EXPECT_NE(run.standardOutput.find("Hill picture hill00.pcx ends before its picture is complete."),
            std::string::npos)
      << run.standardOutput;
}

TEST(PictureAtTheJump, TrailingBytesPastTheBufferDoNotStopTheJump) {
  e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Hobrik"}, 20));
  // Surplus bytes are tolerated where missing ones are not: the jump must still reach its start.
  dir.Write("hill00.pcx", dir.Read("hill00.pcx") + std::string(13000, '\xC5'));
  // At "Ready..." give up the jump, leave its closing prompt with Esc, and exit.
  e2e::GameRun run = dir.Run(kPracticeOnHill0 + "<esc><esc>8\n");
  EXPECT_EQ(run.exitCode, 0) << run.standardOutput;
  const e2e::Snapshot* ready = run.Find("Ready...");
  ASSERT_NE(ready, nullptr) << run.screenLog;
  EXPECT_TRUE(ready->graphics);
}

}  // namespace
