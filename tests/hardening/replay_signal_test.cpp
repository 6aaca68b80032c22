// SPDX-License-Identifier: GPL-2.0-or-later
// A replay that keeps its recorded pace ends at once on a signal, as the game does (255, no
// departure, no final hold), also in a terminal that closes while it holds its final screen;
// and the scratch directory of a replay killed outright is removed by the next replay.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "hardening_run.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// A practice whose start key came after 30 s: a paced replay waits that long at "Ready...".
fs::path SlowPractice(const e2e::GameDir& dir) {
  dir.Write("config.hob", e2e::ConfigFile({"Anna"}));
  const fs::path recording = dir.Path().parent_path() / "slow.rec";
  e2e::RunOptions options;
  options.args = {"--record", recording.string()};
  EXPECT_EQ(dir.Run("3\n\n<wait 2100> <wait 200><esc><esc>8\n", options).exitCode, 0);
  return recording;
}

std::vector<std::string> ScratchDirectories(const fs::path& temporary) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(temporary))
    if (entry.path().filename().string().rfind("skyleap-replay-", 0) == 0)
      names.push_back(entry.path().filename());
  return names;
}

hardening::WrappedRun PacedReplay(const fs::path& recording, const fs::path& temporary,
                                  int signal) {
  hardening::WrappedRun run;
  run.args = {"--replay", recording.string()};
  run.env = {{"SKYLEAP_REALTIME", "1"}, {"TMPDIR", temporary.string()}};
  run.signalAtText = "Ready...";
  run.signal = signal;
  return run;
}

TEST(ReplaySignals, APacedReplayEndsAtOnceAsAnInterruption) {
  const e2e::GameDir dir;
  const fs::path recording = SlowPractice(dir);
  const fs::path temporary = dir.Scratch("tmp");
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    const auto start = std::chrono::steady_clock::now();
    const hardening::Outcome outcome =
        hardening::Run(dir, PacedReplay(recording, temporary, signal));
    EXPECT_TRUE(outcome.signalSent);
    EXPECT_EQ(outcome.exitCode, 255);
    EXPECT_EQ(outcome.standardError, "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20))
        << "the replay waited for the recorded start key";
    EXPECT_TRUE(ScratchDirectories(temporary).empty());
  }
}

TEST(ReplaySignals, AKilledReplaysScratchDirectoryIsRemovedByTheNext) {
  const e2e::GameDir dir;
  const fs::path recording = SlowPractice(dir);
  const fs::path temporary = dir.Scratch("tmp");
  EXPECT_EQ(hardening::Run(dir, PacedReplay(recording, temporary, SIGKILL)).exitCode,
            128 + SIGKILL);
  ASSERT_EQ(ScratchDirectories(temporary).size(), 1u);
  // A directory of that name which is no replay's own stays: only an abandoned replay's goes.
  fs::create_directory(temporary / "skyleap-replay-kept");
  hardening::WrappedRun again;
  again.args = {"--replay", recording.string()};
  again.env = {{"TMPDIR", temporary.string()}};
  EXPECT_EQ(hardening::Run(dir, again).exitCode, 0);
  EXPECT_EQ(ScratchDirectories(temporary), std::vector<std::string>{"skyleap-replay-kept"});
}

// The pane of a tmux server of the test's own.
std::string Tmux(const std::string& socket, const std::string& arguments) {
  std::string text;
  if (FILE* pipe = ::popen(("tmux -u -L " + socket + " " + arguments + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      text.append(buffer, got);
    ::pclose(pipe);
  }
  return text;
}

TEST(ReplaySignals, ATerminalReplayEndsWhenItsTerminalCloses) {
  using namespace std::chrono_literals;
  if (!hardening::HaveProgram("tmux"))
    GTEST_SKIP() << "tmux is not installed: the terminal cannot be tested here";
  const e2e::GameDir dir;
  const fs::path recording = dir.Path().parent_path() / "menu.rec";
  e2e::RunOptions options;
  options.args = {"--record", recording.string()};
  ASSERT_EQ(dir.Run("8\n", options).exitCode, 0);
  const std::string socket = "skyleap-replay-" + std::to_string(::getpid());
  struct Server {  // ends with the test, whatever it found
    const std::string& socket;
    ~Server() { Tmux(socket, "kill-server"); }
  } server{socket};
  const fs::path pidFile = dir.Path().parent_path() / "replay.pid";
  // (The temporary paths hold no blanks or quotes.)
  Tmux(socket, "-f /dev/null new-session -d -x 80 -y 25 \"sh -c 'cd " + dir.Path().string() +
                   " && echo \\$\\$ > " + pidFile.string() +
                   " && exec env LANG=C.UTF-8 SKYLEAP_VIDEO=terminal ASAN_OPTIONS=detect_leaks=0 " +
                   testing_paths::kBinary + " --replay " + recording.string() + "'\"");
  // The session took no time: the replay soon holds its final screen (the farewell) for a key.
  bool shown = false;
  for (int attempt = 0; attempt < 150 && !shown; ++attempt) {
    std::this_thread::sleep_for(100ms);
    shown = Tmux(socket, "capture-pane -p -t 0").find("Skyleap") != std::string::npos;
  }
  std::this_thread::sleep_for(1500ms);
  pid_t pid = 0;
  std::ifstream(pidFile) >> pid;
  ASSERT_TRUE(shown && pid > 0 && ::kill(pid, 0) == 0) << "no final screen held:\n"
                                                       << Tmux(socket, "capture-pane -p -t 0");
  Tmux(socket, "kill-server");
  bool ended = false;
  for (int attempt = 0; attempt < 100 && !ended; ++attempt) {
    std::this_thread::sleep_for(100ms);
    ended = ::kill(pid, 0) != 0;
  }
  EXPECT_TRUE(ended) << "the replay goes on without its terminal";
  if (!ended) ::kill(pid, SIGKILL);
}

}  // namespace
