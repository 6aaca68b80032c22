// SPDX-License-Identifier: GPL-2.0-or-later
// A signal that ends the program while the terminal device shows the graphics screen of a jump:
// SIGTERM and SIGHUP end the game like Ctrl-Break, SIGQUIT as it always does, and the player gets
// the terminal back as it was (cooked mode, echo, the normal screen, the cursor, no keypad mode).
// Run in a tmux of the test's own; skipped where tmux is missing.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "hardening_run.h"
#include "support/test_paths.h"

namespace {

using namespace std::chrono_literals;

std::string Output(const std::string& command) {
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      text.append(buffer, got);
    ::pclose(pipe);
  }
  return text;
}

class TmuxGame {
 public:
  explicit TmuxGame(const e2e::GameDir& dir, int number)
      : socket_("skyleap-hardening-" + std::to_string(::getpid()) + "-" + std::to_string(number)) {
    pidFile_ = (dir.Path().parent_path() / "game.pid").string();
    // The inner shell notes its pid and becomes the game; the pane's shell reports the end.
    // (The temporary paths hold no blanks or quotes.)
    const std::string game =
        "ulimit -c 0 && cd " + dir.Path().string() + " && echo \\$\\$ > " + pidFile_ +
        " && exec env LANG=C.UTF-8 LC_ALL=C.UTF-8 SKYLEAP_VIDEO=terminal SKYLEAP_SEED=1 " +
        "ASAN_OPTIONS=detect_leaks=0 " + testing_paths::kBinary;
    Tmux("-f /dev/null new-session -d -x 80 -y 25 \"sh -c '" + game +
         "'; echo EXIT=\\$?; stty -a; sleep 600\"");
  }
  ~TmuxGame() { Tmux("kill-server"); }

  std::string Tmux(const std::string& arguments) const {
    return Output("tmux -u -L " + socket_ + " " + arguments + " 2>&1");
  }
  std::string Pane() const { return Tmux("capture-pane -p -t 0"); }
  void Send(const std::string& keys) const { Tmux("send-keys -t 0 " + keys); }
  bool WaitFor(const std::string& text) const {
    for (int attempt = 0; attempt < 150; ++attempt) {
      if (Pane().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }
  pid_t GamePid() const {
    pid_t pid = 0;
    std::ifstream(pidFile_) >> pid;
    return pid;
  }

 private:
  std::string socket_;
  std::string pidFile_;
};

TEST(TerminalSignal, AnEndingSignalDuringAJumpRestoresTheTerminalAndSavesNothing) {
  if (!hardening::HaveProgram("tmux"))
    GTEST_SKIP() << "tmux is not installed: the terminal cannot be tested here";
  const struct {
    int signal;
    const char* name;
    const char* reported;  // the exit status as the pane's shell reports it
  } cases[] = {{SIGTERM, "SIGTERM", "EXIT=255"},
               {SIGHUP, "SIGHUP", "EXIT=255"},
               {SIGQUIT, "SIGQUIT", "EXIT=131"}};
  for (const auto& [signal, name, reported] : cases) {
    SCOPED_TRACE(name);
    const e2e::GameDir dir;
    dir.Write("config.hob", e2e::ConfigFile({"Anna"}, 20));
    const hardening::Files before = hardening::FilesIn(dir.Path());
    TmuxGame tmux(dir, signal);
    ASSERT_TRUE(tmux.WaitFor("Your choice:")) << tmux.Pane();
    tmux.Send("3 Enter");
    ASSERT_TRUE(tmux.WaitFor("FREE PRACTICE")) << tmux.Pane();
    tmux.Send("Space Enter");
    std::this_thread::sleep_for(1s);  // the graphics screen is up at "Ready..."
    tmux.Send("x");                   // the in-run starts
    std::this_thread::sleep_for(500ms);
    ASSERT_GT(tmux.GamePid(), 0);
    ASSERT_EQ(::kill(tmux.GamePid(), signal), 0) << "the game is gone:\n" << tmux.Pane();
    ASSERT_TRUE(tmux.WaitFor("EXIT=")) << tmux.Pane();
    ASSERT_TRUE(tmux.WaitFor("speed")) << "stty's report";
    const std::string pane = tmux.Pane();
    EXPECT_NE(pane.find(reported), std::string::npos) << pane;
    EXPECT_NE(pane.find(" icanon"), std::string::npos) << pane;
    EXPECT_EQ(pane.find("-icanon"), std::string::npos) << pane;
    EXPECT_EQ(pane.find("-echo "), std::string::npos) << pane;
    EXPECT_EQ(pane.find("-isig"), std::string::npos) << pane;
    EXPECT_EQ(tmux.Tmux("display-message -p -t 0 '#{alternate_on}'"), "0\n")
        << "still on the game's screen";
    EXPECT_EQ(tmux.Tmux("display-message -p -t 0 '#{cursor_flag}'"), "1\n")
        << "the cursor is still hidden";
    EXPECT_EQ(tmux.Tmux("display-message -p -t 0 '#{keypad_flag}'"), "0\n")
        << "still in keypad mode";
    EXPECT_EQ(hardening::Differences(hardening::FilesIn(dir.Path()), before),
              std::vector<std::string>{});
  }
}

}  // namespace
