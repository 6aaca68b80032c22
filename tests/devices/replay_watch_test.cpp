// SPDX-License-Identifier: GPL-2.0-or-later
// Watching a replay: --jump N shows the session from its N-th jump (what comes before played
// unseen), the viewer's keys (hold, faster, next jump) never reach the game, and the window
// says "Replay, jump K of N" in its title, opens as --scale and --fullscreen ask and saves F12
// screenshots in the game directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "devices_support.h"
#include "support/game_run.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string FlownJump(int frames) {
  return "<up><wait " + std::to_string(frames) + "><up><wait 100>t ";
}

// A practice of three flown jumps and a fourth given up, recorded headless in `dir`.
fs::path RecordPractice(const e2e::GameDir& dir) {
  dir.Write("config.hob", e2e::ConfigFile({"Anna"}));
  const fs::path recording = dir.Path().parent_path() / "practice.rec";
  e2e::RunOptions options;
  options.seed = 7;
  options.args = {"--record", recording.string()};
  const e2e::GameRun recorded =
      dir.Run("3\n\n" + FlownJump(45) + FlownJump(40) + FlownJump(50) + "<esc><esc>8\n", options);
  EXPECT_EQ(recorded.exitCode, 0) << recorded.standardError;
  return recording;
}

// The screens a run waited on (each without its number) and its tones, in order.
std::vector<std::string> Blocks(const std::string& screenLog) {
  std::vector<std::string> blocks;
  size_t at = 0;
  while (at < screenLog.size()) {
    size_t end = screenLog.find('\n', at);
    end = end == std::string::npos ? screenLog.size() : end + 1;
    const std::string line = screenLog.substr(at, end - at);
    if (line.rfind("=== ", 0) == 0) {
      blocks.push_back(line.substr(line.find(' ', 4)));  // " graphics\n", " text\n"
    } else if (line.rfind("tone ", 0) == 0 || blocks.empty()) {
      blocks.push_back(line);
    } else {
      blocks.back() += line;
    }
    at = end;
  }
  return blocks;
}

e2e::GameRun Replay(const e2e::GameDir& dir, const fs::path& recording,
                    const std::vector<std::string>& more, const std::string& viewerKeys = "",
                    bool realTime = false) {
  e2e::RunOptions options;
  options.args = {"--replay", recording.string()};
  options.args.insert(options.args.end(), more.begin(), more.end());
  if (realTime) options.env["SKYLEAP_REALTIME"] = "1";
  return dir.Run(viewerKeys, options);
}

// The blocks from the start of jump `jump`: after the results of the one before.
std::vector<std::string> FromJump(const std::vector<std::string>& blocks, int jump) {
  auto from = blocks.begin();
  for (int judged = 1; judged < jump; ++judged)
    from = std::find_if(
               from, blocks.end(),
               [](const std::string& b) { return b.find("Press a key...") != std::string::npos; }) +
           1;
  return {from, blocks.end()};
}

class ReplayWatch : public ::testing::Test {
 protected:
  void SetUp() override {
    recording_ = RecordPractice(dir_);
    whole_ = Replay(dir_, recording_, {});
    ASSERT_EQ(whole_.exitCode, 0) << whole_.standardError;
    blocks_ = Blocks(whole_.screenLog);
  }
  e2e::GameDir dir_;
  fs::path recording_;
  e2e::GameRun whole_;
  std::vector<std::string> blocks_;
};

TEST_F(ReplayWatch, JumpNShowsTheSessionFromItsNthJumpAndEndsAsTheSessionDid) {
  for (int jump = 1; jump <= 4; ++jump) {
    SCOPED_TRACE("--jump " + std::to_string(jump));
    const e2e::GameRun run = Replay(dir_, recording_, {"--jump", std::to_string(jump)});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(run.standardError, "");
    EXPECT_EQ(run.standardOutput, whole_.standardOutput);
    const std::vector<std::string> shown = Blocks(run.screenLog);
    EXPECT_EQ(shown, FromJump(blocks_, jump));
    if (jump == 1) continue;  // shown from the start
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.front().find("Ready..."), std::string::npos) << shown.front();
    EXPECT_NE(shown.front().find("Round: " + std::to_string(jump)), std::string::npos)
        << shown.front();
  }
}

// (The options' own refusals are with the other options' in record_replay_test.cpp.)
TEST_F(ReplayWatch, AJumpTheRecordingHasNotIsRefusedBeforeAnythingPlays) {
  e2e::RunOptions options;
  options.args = {"--replay", recording_.string(), "--jump", "5"};
  const e2e::GameRun run = dir_.Run("", options);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.standardError,
            "skyleap: " + recording_.string() + " holds 4 jumps, so no jump 5\n");
  EXPECT_EQ(run.screenLog, "") << "nothing played";
}

// The viewer's keys from a key script on the wall clock: x8 at once, then N skips jump 1, or
// a hold that N ends (and does nothing else). Either way the replay ends as the session did.
TEST_F(ReplayWatch, TheViewersKeysSkipAJumpOrHoldAndNeverReachTheGame) {
  const std::string faster = "<wait 7>f<wait 1>f<wait 1>f<wait 1>";
  struct Case {
    std::string what, keys;
    int firstShownJump;
  };
  const Case cases[] = {
      {"N skips to jump 2", faster + "n", 2},
      {"N ends a hold, and skips nothing", faster + "<pause><wait 70>n", 1},
      {"P holds as Pause does", faster + "p<wait 70>n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const e2e::GameRun run = Replay(dir_, recording_, {}, c.keys, true);
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(run.standardOutput, whole_.standardOutput);
    std::vector<std::string> shown = Blocks(run.screenLog);
    // On the wall clock the final screen is held until a key: it is logged once more.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 1], shown[shown.size() - 2]);
    shown.pop_back();
    // The screens before the key came, then none until the jump the viewer went on to.
    const std::vector<std::string> from = FromJump(blocks_, c.firstShownJump);
    ASSERT_GE(shown.size(), from.size());
    EXPECT_EQ(std::vector<std::string>(shown.end() - static_cast<long>(from.size()), shown.end()),
              from);
    const std::vector<std::string> before(shown.begin(),
                                          shown.end() - static_cast<long>(from.size()));
    EXPECT_EQ(before, std::vector<std::string>(blocks_.begin(),
                                               blocks_.begin() + static_cast<long>(before.size())));
    for (const std::string& block : before)
      EXPECT_EQ(block.find("Length:"), std::string::npos) << "a skipped jump was shown";
  }
}

std::string WaitForTitle(const devices::GameWindow& window, const std::string& title) {
  std::string seen;
  for (int attempt = 0; attempt < 100 && seen != title; ++attempt) {
    seen = window.Title();
    if (seen != title) std::this_thread::sleep_for(100ms);
  }
  return seen;
}

// In the window: the mark and the pace in the title, a hold that outlasts the rest of the
// session, the final screen held, F12 into the game directory, --scale and --fullscreen.
TEST_F(ReplayWatch, TheWindowSaysReplayHoldsGoesFasterAndSavesScreenshotsInTheGameDirectory) {
  if (!devices::HaveProgram("Xvfb") || !devices::HaveProgram("xdotool"))
    GTEST_SKIP() << "Xvfb or xdotool is not installed: the window cannot be tested here";
  devices::XServer server;
  ASSERT_TRUE(server.Started());
  {
    devices::GameWindow window(server, dir_, {"--replay", recording_.string(), "--scale", "1"});
    ASSERT_TRUE(window.Opened());
    EXPECT_EQ(WaitForTitle(window, "Hobrik's Skyleap - Replay, jump 1 of 4"),
              "Hobrik's Skyleap - Replay, jump 1 of 4");
    EXPECT_NE(window.X("xdotool getwindowgeometry " + window.Id()).find("640x480"),
              std::string::npos);
    window.Keys("f f Pause");
    const std::string held = "Hobrik's Skyleap - Replay, jump 1 of 4, x4 - Paused";
    EXPECT_EQ(WaitForTitle(window, held), held);
    // At x4 the rest of the session takes about three seconds: held, it stays where it was.
    std::this_thread::sleep_for(4s);
    EXPECT_EQ(window.Title(), held);
    EXPECT_FALSE(window.Process().Wait(0ms));
    window.Keys("space");
    const std::string last = "Hobrik's Skyleap - Replay, jump 4 of 4, x4";
    EXPECT_EQ(WaitForTitle(window, last), last);
    std::this_thread::sleep_for(2s);  // the session's end, whose final screen is held
    EXPECT_FALSE(window.Process().Wait(0ms)) << "the final screen is held until a key";
    window.Keys("F12");
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(fs::exists(dir_.Path() / "skyleap-001.png"))
        << e2e::ReadFile(dir_.Path() / "stderr.txt");
    window.Keys("space");
    EXPECT_EQ(window.Process().Wait(20s), 0) << e2e::ReadFile(dir_.Path() / "stderr.txt");
    EXPECT_EQ(e2e::ReadFile(dir_.Path() / "stdout.txt"), whole_.standardOutput);
  }
  devices::GameWindow full(server, dir_, {"--replay", recording_.string(), "--fullscreen"});
  ASSERT_TRUE(full.Opened());
  std::string geometry;
  for (int attempt = 0; attempt < 50 && geometry.find("1280x1024") == std::string::npos;
       ++attempt) {
    geometry = full.X("xdotool getwindowgeometry " + full.Id());
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_NE(geometry.find("1280x1024"), std::string::npos) << geometry;
  full.Keys("Escape Escape Escape");
  EXPECT_EQ(full.Process().Wait(20s), 255) << e2e::ReadFile(dir_.Path() / "stderr.txt");
}

// In the terminal: the mark, the pace and the hold in the row below the picture.
TEST_F(ReplayWatch, TheTerminalSaysReplayInTheRowBelowThePicture) {
  if (!devices::HaveProgram("tmux"))
    GTEST_SKIP() << "tmux is not installed: the terminal cannot be tested here";
  const std::string tmux =
      "tmux -u -f /dev/null -L skyleap-watch-" + std::to_string(::getpid()) + " ";
  devices::Shell(tmux + "new-session -d -x 80 -y 40 \"cd '" + dir_.Path().string() +
                 "' && env LANG=C.UTF-8 SKYLEAP_VIDEO=terminal '" + testing_paths::kBinary +
                 "' --replay '" + recording_.string() + "'; echo EXIT=\\$?; sleep 600\"");
  // The pane's line that begins with `text` once one does (within 15 s), or "".
  const auto waitForLine = [&](const std::string& text) {
    for (int attempt = 0; attempt < 150; ++attempt) {
      std::istringstream pane(devices::Shell(tmux + "capture-pane -p"));
      for (std::string line; std::getline(pane, line);)
        if (line.rfind(text, 0) == 0) return line;
      std::this_thread::sleep_for(100ms);
    }
    return std::string();
  };
  const std::string keys = "   P hold  F faster  N next jump  Esc Esc Esc stop";
  EXPECT_EQ(waitForLine("Replay, jump 1 of 4 "), "Replay, jump 1 of 4" + keys);
  devices::Shell(tmux + "send-keys f");
  EXPECT_EQ(waitForLine("Replay, jump 1 of 4, x2 "), "Replay, jump 1 of 4, x2" + keys);
  devices::Shell(tmux + "send-keys p");
  const std::string held = "Replay, jump 1 of 4, x2 - Paused (any key goes on)";
  EXPECT_EQ(waitForLine(held).substr(0, held.size()), held);
  devices::Shell(tmux + "send-keys Escape Escape Escape");
  const std::string end = "EXIT=255";
  std::string pane;
  for (int attempt = 0; attempt < 150 && pane.find(end) == std::string::npos; ++attempt) {
    std::this_thread::sleep_for(100ms);
    pane = devices::Shell(tmux + "capture-pane -p");
  }
  EXPECT_NE(pane.find(end), std::string::npos) << pane;
  devices::Shell(tmux + "kill-server");
}

}  // namespace
