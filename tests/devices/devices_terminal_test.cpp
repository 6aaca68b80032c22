// The terminal device in a real terminal (tmux): the menu's text as the headless device shows
// it, keys, the end of the game, control codes in data files, a terminal too small, and the
// terminal restored after Ctrl-C and signals. Skipped, saying why, where tmux is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <sstream>
#include <thread>

#include "devices/terminal/terminal_device.h"
#include "devices_support.h"
#include "pc/device.h"
#include "support/game_run.h"
#include "support/test_paths.h"

namespace {

using namespace std::chrono_literals;

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(TrimRight(line));
  return lines;
}

// A tmux server of the test's own, holding one session that runs the game.
class Tmux {
 public:
  Tmux(const e2e::GameDir& dir, int columns, int rows, const std::string& extraEnvironment = "") {
    static std::atomic<int> counter{0};
    socket_ = "skyleap-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    const std::string game = "cd '" + dir.Path().string() + "' && env LANG=C.UTF-8 LC_ALL=C.UTF-8 " +
                             "SKYLEAP_VIDEO=terminal SKYLEAP_SEED=1 " + extraEnvironment + " '" +
                             testing_paths::kBinary + "'; echo EXIT=\\$?; stty -a; sleep 600";
    Run("-f /dev/null new-session -d -x " + std::to_string(columns) + " -y " +
        std::to_string(rows) + " \"" + game + "\"");
  }
  ~Tmux() { Run("kill-server"); }

  std::string Run(const std::string& arguments) const {
    return devices::Shell("tmux -u -L " + socket_ + " " + arguments + " 2>&1");
  }
  std::vector<std::string> Capture() const { return Lines(Run("capture-pane -p -t 0")); }
  std::string CaptureText() const { return Run("capture-pane -p -t 0"); }
  void Send(const std::string& keys) const { Run("send-keys -t 0 " + keys); }

  // Waits up to 15 s for the pane to contain `text`.
  bool WaitFor(const std::string& text) const {
    for (int attempt = 0; attempt < 150; ++attempt) {
      if (CaptureText().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  // The game's process: the only child of the pane's shell.
  std::string GamePid() const {
    const std::string shell = TrimRight(Lines(Run("list-panes -t 0 -F '#{pane_pid}'")).at(0));
    return TrimRight(Lines(devices::Shell("pgrep -P " + shell)).at(0));
  }

 private:
  std::string socket_;
};

bool HaveTmux() { return devices::HaveProgram("tmux"); }

#define SKIP_WITHOUT_TMUX() \
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed: the terminal cannot be tested here"

// The pane shows exactly the rows of the headless device's snapshot.
void ExpectPaneShows(const Tmux& tmux, const e2e::Snapshot& expected) {
  const std::vector<std::string> pane = tmux.Capture();
  ASSERT_GE(pane.size(), 1u);
  for (int row = 0; row < 25; ++row) {
    const std::string shown = row < static_cast<int>(pane.size()) ? pane[row] : "";
    EXPECT_EQ(shown, TrimRight(expected.rows[row])) << "row " << row + 1;
  }
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(TerminalGame, MenuTextKeysAndTheEndOfTheGame) {
  SKIP_WITHOUT_TMUX();
  const e2e::GameDir headlessDir;
  const e2e::GameRun expected = headlessDir.Run("8\n");
  ASSERT_EQ(expected.exitCode, 0);
  ASSERT_FALSE(expected.snapshots.empty());

  const e2e::GameDir dir;
  Tmux tmux(dir, 80, 25);
  ASSERT_TRUE(tmux.WaitFor("HOBRIK'S SKYLEAP")) << tmux.CaptureText();
  ExpectPaneShows(tmux, expected.snapshots.front());

  tmux.Send("8");
  ASSERT_TRUE(tmux.WaitFor("Your choice: 8")) << tmux.CaptureText();
  tmux.Send("Enter");
  ASSERT_TRUE(tmux.WaitFor("EXIT=")) << tmux.CaptureText();
  const std::string after = tmux.CaptureText();
  EXPECT_NE(after.find("EXIT=0"), std::string::npos) << after;
  const std::string farewell = FirstLine(expected.standardOutput);
  ASSERT_FALSE(farewell.empty());
  EXPECT_NE(after.find(farewell), std::string::npos) << after;
  EXPECT_EQ(after.find("HOBRIK'S SKYLEAP"), std::string::npos) << "the menu stayed behind";
}

TEST(TerminalGame, ControlCodesInANameNeitherClearNorMoveTheScreen) {
  SKIP_WITHOUT_TMUX();
  const std::string name = "Esc\x1b[2J\x1b[HBel\x07" "Bs\x08Tab\x09" "Csi\x9b" "2J\x1b" "c";
  const e2e::GameDir headlessDir;
  headlessDir.Write("config.hob", e2e::ConfigFile({name}));
  const e2e::GameRun expected = headlessDir.Run("8\n");
  ASSERT_FALSE(expected.snapshots.empty());
  const e2e::Snapshot& menu = expected.snapshots.front();
  ASSERT_TRUE(menu.Contains("Esc\u2190[2J\u2190[HBel\u2022Bs\u25D8Tab\u25CBCsi\u00A22J\u2190c"))
      << "the players panel should show the name's glyphs";

  const e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({name}));
  Tmux tmux(dir, 80, 25);
  ASSERT_TRUE(tmux.WaitFor("Your choice:")) << tmux.CaptureText();
  ExpectPaneShows(tmux, menu);
  tmux.Send("8 Enter");
  EXPECT_TRUE(tmux.WaitFor("EXIT=0")) << tmux.CaptureText();
}

TEST(TerminalGame, ATerminalTooSmallIsToldSoUntilItGrows) {
  SKIP_WITHOUT_TMUX();
  const e2e::GameDir dir;
  Tmux tmux(dir, 60, 20);
  ASSERT_TRUE(tmux.WaitFor("too small")) << tmux.CaptureText();
  EXPECT_NE(tmux.CaptureText().find("80x25"), std::string::npos);
  EXPECT_EQ(tmux.CaptureText().find("Your choice"), std::string::npos);
  tmux.Run("resize-window -t 0 -x 80 -y 25");
  EXPECT_TRUE(tmux.WaitFor("Your choice:")) << tmux.CaptureText();
  tmux.Send("8 Enter");
  EXPECT_TRUE(tmux.WaitFor("EXIT=0")) << tmux.CaptureText();
}

// After the game, `stty -a` in the same terminal shows it cooked again: line editing and echo.
void ExpectTerminalRestored(const std::string& pane) {
  EXPECT_NE(pane.find(" icanon"), std::string::npos) << pane;
  EXPECT_EQ(pane.find("-icanon"), std::string::npos) << pane;
  EXPECT_EQ(pane.find("-echo "), std::string::npos) << pane;
  EXPECT_EQ(pane.find("-isig"), std::string::npos) << pane;
}

TEST(TerminalGame, CtrlCInterruptsAndRestoresTheTerminal) {
  SKIP_WITHOUT_TMUX();
  const e2e::GameDir dir;
  Tmux tmux(dir, 80, 25);
  ASSERT_TRUE(tmux.WaitFor("Your choice:")) << tmux.CaptureText();
  tmux.Send("C-c");
  ASSERT_TRUE(tmux.WaitFor("EXIT=")) << tmux.CaptureText();
  EXPECT_NE(tmux.CaptureText().find("EXIT=255"), std::string::npos) << tmux.CaptureText();
  ASSERT_TRUE(tmux.WaitFor("speed"));  // stty's report is complete
  ExpectTerminalRestored(tmux.CaptureText());
}

TEST(TerminalGame, TerminationSignalsRestoreTheTerminal) {
  SKIP_WITHOUT_TMUX();
  for (const char* signal : {"TERM", "HUP"}) {
    const e2e::GameDir dir;
    Tmux tmux(dir, 80, 25);
    ASSERT_TRUE(tmux.WaitFor("Your choice:")) << tmux.CaptureText();
    devices::Shell("kill -" + std::string(signal) + " " + tmux.GamePid());
    ASSERT_TRUE(tmux.WaitFor("EXIT=")) << signal << "\n" << tmux.CaptureText();
    EXPECT_NE(tmux.CaptureText().find("EXIT=255"), std::string::npos) << tmux.CaptureText();
    ASSERT_TRUE(tmux.WaitFor("speed"));
    ExpectTerminalRestored(tmux.CaptureText());
  }
}

TEST(TerminalGame, AMissingDataFileLeavesItsMessageInARestoredTerminal) {
  SKIP_WITHOUT_TMUX();
  const e2e::GameDir headlessDir;
  headlessDir.Remove("topten.hob");
  const e2e::GameRun expected = headlessDir.Run("");
  const std::string message = FirstLine(expected.standardOutput);
  ASSERT_FALSE(message.empty());

  const e2e::GameDir dir;
  dir.Remove("topten.hob");
  Tmux tmux(dir, 80, 25);
  ASSERT_TRUE(tmux.WaitFor("speed")) << tmux.CaptureText();
  const std::string pane = tmux.CaptureText();
  EXPECT_NE(pane.find(message + "\nEXIT=" + std::to_string(expected.exitCode)), std::string::npos)
      << pane;
  ExpectTerminalRestored(pane);
}

TEST(TerminalDeviceChoice, NoTerminalNoTerminalDevice) {
  // Under ctest standard input is not a terminal; the device must decline, not take over.
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) GTEST_SKIP() << "run from a terminal";
  EXPECT_EQ(devices::CreateTerminalDevice(), nullptr);
}

}  // namespace
