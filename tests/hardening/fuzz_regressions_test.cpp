// SPDX-License-Identifier: GPL-2.0-or-later
// Every input that ever made a fuzz program fail, and every seed of the fuzz corpora, run once
// more through the same checks in this (sanitized) build: what went wrong once stays fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_harness.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// The inputs are looked up while the fixture is in its scratch directory, so this path must not
// depend on the current directory.
const fs::path kFuzzDir = fs::path(testing_paths::kTestsDir) / "fuzz";

// Regressions come before seeds, and a kind without a directory for the target is skipped. Within
// one directory the order is whatever the iterator gives, and subdirectories are not entered. The
// result can be empty; ReplayAll treats that as a failure.
std::vector<fs::path> InputsOf(const std::string& target) {
  std::vector<fs::path> inputs;
  for (const char* kind : {"regressions", "seeds"}) {
    const fs::path dir = kFuzzDir / kind / target;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.is_regular_file()) inputs.push_back(entry.path());
  }
  return inputs;
}

// Gives each test a scratch directory of its own, so files written by one input's check cannot
// land in the source tree.
class FuzzInputs : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    scratch_ = fuzz_harness::EnterScratchDirectory();
  }
  void TearDown() override {
    // The process has to leave the scratch directory before it is deleted. Otherwise the next
    // SetUp would ask for a current directory that no longer exists.
    fs::current_path(previous_);
    fs::remove_all(scratch_);
  }

  // A check takes the bytes of one file and returns a description of the problem, or an empty
  // string when all is well. EXPECT rather than ASSERT lets the remaining inputs run after a
  // failure.
  template <typename Check>
  void ReplayAll(const std::string& target, Check check) {
    const std::vector<fs::path> inputs = InputsOf(target);
    // Without this, a misspelt target would pass with nothing checked.
    ASSERT_FALSE(inputs.empty()) << "no inputs for " << target;
    for (const fs::path& input : inputs)
      EXPECT_EQ(check(fuzz_harness::ReadFile(input.string())), "") << input;
  }

 private:
  fs::path previous_, scratch_;
};

TEST_F(FuzzInputs, HillPictures) { ReplayAll("hill_picture", fuzz_harness::CheckHillPicture); }
TEST_F(FuzzInputs, DataFiles) { ReplayAll("data_files", fuzz_harness::CheckDataFiles); }
TEST_F(FuzzInputs, KeyScripts) { ReplayAll("key_script", fuzz_harness::CheckKeyScript); }
TEST_F(FuzzInputs, Recordings) { ReplayAll("recording", fuzz_harness::CheckRecording); }
TEST_F(FuzzInputs, DriverFiles) { ReplayAll("driver_file", fuzz_harness::CheckDriverFile); }
TEST_F(FuzzInputs, GameDirectories) {
  ReplayAll("game_directory", fuzz_harness::CheckGameDirectory);
}
TEST_F(FuzzInputs, Replays) { ReplayAll("replay", fuzz_harness::CheckReplay); }

// The replay target's seeds are whole sessions: in-process each replays as it was recorded.
TEST_F(FuzzInputs, TheReplaySeedsReplayExactly) {
  for (const fs::path& input : InputsOf("replay")) {
    // The path ends in kind/target/file: seeds/replay/x is replayed, regressions/replay/x is
    // skipped, since a regression need not be a whole session.
    if (input.parent_path().filename() != "replay" ||
        input.parent_path().parent_path().filename() != "seeds")
      continue;
    const auto read = devices::recorder::ReadRecording(fuzz_harness::ReadFile(input.string()));
    // Null when the reader returned something other than a recording.
    const auto* recording = std::get_if<devices::recorder::Recording>(&read);
    ASSERT_NE(recording, nullptr) << input;
    ASSERT_TRUE(recording->end) << input;
    bool spun = false;
    EXPECT_EQ(fuzz_harness::Replayed(*recording, spun), "") << input;
    EXPECT_FALSE(spun) << input;
  }
}
TEST_F(FuzzInputs, WindowSettings) {
  ReplayAll("window_settings", fuzz_harness::CheckWindowSettings);
}

// The checks themselves notice what they are there to notice.
TEST_F(FuzzInputs, TheChecksRejectWhatTheyShould) {
  EXPECT_EQ(fuzz_harness::CheckDataFiles("Jumper\r\n1\r\nnot a number\r\n"), "")
      << "error 106 is a sound end";
  EXPECT_EQ(fuzz_harness::CheckHillPicture(std::string(200, '\x01')), "")
      << "a refused picture is a sound end";
  const std::vector<uint8_t> driver = pc::driver_file::Build();
  EXPECT_EQ(fuzz_harness::CheckDriverFile(std::string(driver.begin(), driver.end())), "")
      << "the right driver file";
  // The loaded state is copied out of the global, so the broken variants below each start from the
  // same good one.
  const shell::GameState loaded = [] {
    fuzz_harness::WriteFile("topten.hob", "");
    fuzz_harness::WriteFile("config.hob", "2\r\n");
    fuzz_harness::LoadFresh();
    return shell::game;
  }();
  EXPECT_EQ(fuzz_harness::StateProblem(loaded), "");
  shell::GameState broken = loaded;
  broken.playerCount = 5;
  EXPECT_NE(fuzz_harness::StateProblem(broken), "");
  broken = loaded;
  broken.bestName[3] = std::string(256, 'n');
  EXPECT_NE(fuzz_harness::StateProblem(broken), "");
  broken = loaded;
  // This relies on the loaded state not already holding 1 here; otherwise the two would be equal.
  broken.recordDist[7] = 1;
  EXPECT_FALSE(fuzz_harness::SameSavedState(loaded, broken));
}

}  // namespace
