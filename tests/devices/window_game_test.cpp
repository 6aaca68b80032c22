// SPDX-License-Identifier: GPL-2.0-or-later
// The whole game in the SDL window under a private X server, for what a player of a port
// expects of its window: closing it asks first, the Pause key holds a jump mid-flight, and
// --scale and --fullscreen size it. Skipped, saying why, without Xvfb, xdotool or import.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "devices_support.h"
#include "support/game_run.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool ToolsMissing(std::string& which) {
  for (const char* tool : {"Xvfb", "xdotool", "import"}) {
    if (!devices::HaveProgram(tool)) {
      which = tool;
      return true;
    }
  }
  return false;
}

#define SKIP_WITHOUT_TOOLS()                                                            \
  do {                                                                                  \
    std::string missing;                                                                \
    if (ToolsMissing(missing))                                                          \
      GTEST_SKIP() << missing << " is not installed: the window cannot be tested here"; \
  } while (false)

// Where the menu shows "HOBRIK'S SKYLEAP" (0-based row and column), from the headless device.
std::pair<int, int> MenuTitleCell() {
  const e2e::GameDir dir;
  const e2e::GameRun run = dir.Run("8\n");
  if (run.snapshots.empty()) return {-1, -1};
  const std::vector<std::string>& rows = run.snapshots.front().rows;
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    const size_t at = rows[row].find("HOBRIK'S SKYLEAP");
    if (at != std::string::npos) return {row, static_cast<int>(at)};
  }
  return {-1, -1};
}

std::map<std::string, fs::file_time_type> DataFileTimes(const e2e::GameDir& dir) {
  std::map<std::string, fs::file_time_type> times;
  for (const char* name : {"topten.hob", "config.hob"})
    times[name] = fs::last_write_time(dir.Path() / name);
  return times;
}

TEST(WindowGame, ClosingTheWindowAsksAndOnlyQuitEndsTheRunUnsaved) {
  SKIP_WITHOUT_TOOLS();
  const auto [titleRow, titleColumn] = MenuTitleCell();
  ASSERT_GE(titleRow, 0);
  struct Case {
    const char* answer;  // the key pressed in the question, or "click" on Quit
    int exitCode;
    bool saved;
  };
  for (const Case& c :
       {Case{"Escape", 0, true}, Case{"Return", 0, true}, Case{"click", 255, false}}) {
    SCOPED_TRACE(c.answer);
    devices::XServer server;
    ASSERT_TRUE(server.Started());
    const e2e::GameDir dir;
    dir.Write("config.hob", e2e::ConfigFile({"Anna"}, 20));
    const auto before = DataFileTimes(dir);
    std::this_thread::sleep_for(20ms);  // a save afterwards has a later time
    devices::GameWindow window(server, dir);
    ASSERT_TRUE(window.Opened()) << dir.Read("stderr.txt");
    ASSERT_TRUE(window.WaitForCell(titleRow, titleColumn, 'H').matches)
        << "the menu never appeared";
    EXPECT_EQ(devices::IconSizeOf(server.Display(), window.Id()), (std::pair<long, long>{64, 64}))
        << "the window has no icon of its own";
    ASSERT_TRUE(devices::RequestClose(server.Display(), window.Id()));
    const std::string dialog =
        devices::WaitForWindowTitled(server.Display(), "Quit Hobrik's Skyleap", 10s);
    ASSERT_FALSE(dialog.empty()) << "closing the window asked nothing";
    EXPECT_FALSE(window.Process().Wait(300ms).has_value()) << "the game ended before the answer";
    const bool answered = std::string(c.answer) == "click"
                              ? devices::ClickButtonUntilGone(server.Display(), dialog, 0)
                              : devices::PressUntilGone(server.Display(), dialog, c.answer);
    ASSERT_TRUE(answered) << "the question took no answer";
    // Back at the menu, the game takes its keys where it was: 8 ends it, saving.
    if (c.saved) window.Keys("8 Return");
    const std::optional<int> exitCode = window.Process().Wait(20s);
    ASSERT_TRUE(exitCode.has_value()) << "the game did not end";
    EXPECT_EQ(*exitCode, c.exitCode);
    const auto after = DataFileTimes(dir);
    for (const auto& [name, time] : after) EXPECT_EQ(time != before.at(name), c.saved) << name;
  }
}

bool Same(const devices::Image& a, const devices::Image& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// Free practice in the window: the in-run started, the take-off given; Pause then holds the
// jump where it is, said over the picture and in the title, until a key, which the PC
// swallows, lets it go on.
TEST(WindowGame, ThePauseKeyHoldsAJumpMidFlightUntilTheNextKey) {
  SKIP_WITHOUT_TOOLS();
  devices::XServer server;
  ASSERT_TRUE(server.Started());
  const e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Anna"}, 20));
  devices::GameWindow window(server, dir);
  ASSERT_TRUE(window.Opened()) << dir.Read("stderr.txt");
  std::this_thread::sleep_for(1500ms);  // the menu
  window.Keys("3 Return Return");
  std::this_thread::sleep_for(1500ms);  // "Ready..."
  window.Keys("space");
  std::this_thread::sleep_for(650ms);
  window.Keys("Up");
  const devices::Image flying = window.Screenshot();
  std::this_thread::sleep_for(100ms);
  ASSERT_FALSE(Same(flying, window.Screenshot())) << "the jump was not under way";
  window.Keys("Pause");
  std::this_thread::sleep_for(200ms);
  const devices::Image paused = window.Screenshot();
  EXPECT_EQ(window.Title(), "Hobrik's Skyleap - Paused");
  ASSERT_GT(paused.width, 0);
  EXPECT_EQ(paused.At(paused.width / 2, paused.height / 2), 0x0000AAu)
      << "no label over the picture";
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(Same(paused, window.Screenshot())) << "the jump went on while paused";
  window.Keys("Escape");  // swallowed: Esc would give the jump up
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(Same(paused, window.Screenshot())) << "the jump did not go on";
  EXPECT_EQ(window.Title(), "Hobrik's Skyleap");
  std::this_thread::sleep_for(8s);  // the landing, the judges, the run-out, "Press a key..."
  window.Keys("Escape");
  std::this_thread::sleep_for(500ms);
  window.Keys("8 Return");
  const std::optional<int> exitCode = window.Process().Wait(20s);
  ASSERT_TRUE(exitCode.has_value()) << "the game did not end";
  EXPECT_EQ(*exitCode, 0);
}

// Under a window manager: the scale asked for, brought down to what fits the desktop (said on
// standard error); full screen, and Alt+Enter out of it back to the window's own size, the
// whole window on the screen.
TEST(WindowGame, ScaleAndFullScreenSizeTheWindow) {
  SKIP_WITHOUT_TOOLS();
  if (!devices::HaveProgram("openbox")) GTEST_SKIP() << "openbox is not installed";
  const auto [titleRow, titleColumn] = MenuTitleCell();
  ASSERT_GE(titleRow, 0);
  struct Case {
    std::vector<std::string> arguments;
    const char* screen;
    const char* keys;  // pressed once the menu is up (xdotool), or nothing
    int width, height;
    bool fullScreen;
    bool clamped;  // standard error says the scale was brought down
  };
  const Case cases[] = {
      {{"--scale", "2"}, "1400x1050x24", nullptr, 1280, 960, false, false},
      {{"--scale", "2"}, "1280x1024x24", nullptr, 640, 480, false, true},  // the frame is wider
      {{"--scale", "1"}, "1280x1024x24", nullptr, 640, 480, false, false},
      {{"--scale", "3"}, "1920x1080x24", nullptr, 1280, 960, false, true},
      // Full screen fills the screen's height at 4:3 (1440x1080), black at the sides.
      {{"--fullscreen"}, "1920x1080x24", nullptr, 1920, 1080, true, false},
      {{"--fullscreen"}, "1920x1080x24", "alt+Return", 1280, 960, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front() + (c.keys ? std::string(" ") + c.keys : ""));
    devices::XServer server(c.screen, devices::WindowManager::Openbox);
    ASSERT_TRUE(server.Started());
    const e2e::GameDir dir;
    devices::GameWindow window(server, dir, c.arguments);
    ASSERT_TRUE(window.Opened()) << dir.Read("stderr.txt");
    if (c.keys) {
      ASSERT_TRUE(window.WaitForCell(titleRow, titleColumn, 'H', true).matches);
      window.Keys(c.keys);
      std::this_thread::sleep_for(500ms);
    }
    const devices::CellLook title = window.WaitForCell(titleRow, titleColumn, 'H', c.fullScreen);
    EXPECT_TRUE(title.matches) << "the menu title is not where it should be";
    const devices::Image image = window.Screenshot();
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    if (c.fullScreen && image.width == c.width) {
      EXPECT_FALSE(devices::LookAtCell(image, titleRow, titleColumn, 'H').matches)
          << "full screen kept the window's whole-multiple size";
      EXPECT_EQ(image.At(100, c.height / 2), 0u);
    }
    if (!c.fullScreen) {
      // "Position: X,Y (screen: 0)": the window's top-left corner, which is on the screen.
      std::istringstream place(
          window.X("xdotool getwindowgeometry " + window.Id() +
                   " | sed -n 's/.*Position: \\([0-9-]*\\),\\([0-9-]*\\).*/\\1 \\2/p'"));
      int x = -1, y = -1;
      place >> x >> y;
      EXPECT_GE(x, 0);
      EXPECT_GE(y, 0);
    }
    EXPECT_EQ(dir.Read("stderr.txt").find("does not fit the desktop") != std::string::npos,
              c.clamped)
        << dir.Read("stderr.txt");
    window.Keys("8 Return");
    EXPECT_EQ(window.Process().Wait(20s), std::optional<int>(0));
  }
}

// The processes whose parent is `pid`.
std::vector<std::string> ChildrenOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<std::string> children;
  for (std::string child; in >> child;) children.push_back(child);
  return children;
}

bool ProcessGone(const std::string& pid) {
  for (int i = 0; i < 100; ++i) {
    std::ifstream status("/proc/" + pid + "/status");
    std::string line;
    bool zombie = false;
    while (std::getline(status, line)) zombie = zombie || line.rfind("State:\tZ", 0) == 0;
    if (!status.is_open() && !fs::exists("/proc/" + pid)) return true;
    if (zombie) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// The quit question's process ends with the game, whatever ends the game: a signal that the
// game takes as an interruption (255), or a kill it never sees.
TEST(WindowGame, TheQuitQuestionEndsWithTheGame) {
  SKIP_WITHOUT_TOOLS();
  const auto [titleRow, titleColumn] = MenuTitleCell();
  ASSERT_GE(titleRow, 0);
  for (const char* signal : {"TERM", "KILL"}) {
    SCOPED_TRACE(signal);
    devices::XServer server;
    ASSERT_TRUE(server.Started());
    const e2e::GameDir dir;
    devices::GameWindow window(server, dir);
    ASSERT_TRUE(window.Opened()) << dir.Read("stderr.txt");
    ASSERT_TRUE(window.WaitForCell(titleRow, titleColumn, 'H').matches);
    ASSERT_TRUE(devices::RequestClose(server.Display(), window.Id()));
    const std::string dialog =
        devices::WaitForWindowTitled(server.Display(), "Quit Hobrik's Skyleap", 10s);
    ASSERT_FALSE(dialog.empty()) << "closing the window asked nothing";
    const std::vector<std::string> children = ChildrenOf(window.Process().Pid());
    ASSERT_EQ(children.size(), 1u) << "no process of the dialog";
    devices::Shell("kill -" + std::string(signal) + " " + std::to_string(window.Process().Pid()));
    const std::optional<int> exitCode = window.Process().Wait(10s);
    ASSERT_TRUE(exitCode.has_value()) << "the game did not end";
    if (std::string(signal) == "TERM") {
      EXPECT_EQ(*exitCode, 255);
    }
    EXPECT_TRUE(ProcessGone(children.front())) << "the dialog's process stayed";
  }
}

// The X server gone, the game ends at once: one line, exit code 255, nothing saved.
TEST(WindowGame, ALostDisplayEndsTheGameAtOnce) {
  SKIP_WITHOUT_TOOLS();
  const auto [titleRow, titleColumn] = MenuTitleCell();
  ASSERT_GE(titleRow, 0);
  devices::XServer server;
  ASSERT_TRUE(server.Started());
  const e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Anna"}, 20));
  const std::string config = dir.Read("config.hob");
  const auto before = fs::last_write_time(dir.Path() / "config.hob");
  devices::GameWindow window(server, dir);
  ASSERT_TRUE(window.Opened()) << dir.Read("stderr.txt");
  ASSERT_TRUE(window.WaitForCell(titleRow, titleColumn, 'H').matches);
  server.Kill();
  const std::optional<int> exitCode = window.Process().Wait(3s);
  ASSERT_TRUE(exitCode.has_value()) << "the game goes on without its display";
  EXPECT_EQ(*exitCode, 255);
  EXPECT_EQ(dir.Read("stderr.txt"), "skyleap: the display is gone: the game ends unsaved\n");
  EXPECT_EQ(fs::last_write_time(dir.Path() / "config.hob"), before);
}

// Started from the desktop's menu (standard error a file, a display there), a start that fails
// says why in a message box too, and ends when it is dismissed; in a terminal it only says so.
TEST(WindowGame, AFailedStartSaysWhyInAMessageBox) {
  SKIP_WITHOUT_TOOLS();
  devices::XServer server;
  ASSERT_TRUE(server.Started());
  const e2e::GameDir dir(e2e::GameDir::Contents::kNothing);
  devices::Child game({testing_paths::kBinary, "--dir", "no/such/directory"},
                      {{"DISPLAY", server.Display()}}, dir.Path(), dir.Path() / "stdout.txt",
                      dir.Path() / "stderr.txt");
  const std::string box = devices::WaitForWindowTitled(server.Display(), "Hobrik's Skyleap", 10s);
  ASSERT_FALSE(box.empty()) << "no message box: " << dir.Read("stderr.txt");
  EXPECT_FALSE(game.Wait(300ms).has_value()) << "the game ended under its message box";
  const std::string line = dir.Read("stderr.txt");
  EXPECT_NE(line.find("skyleap: "), std::string::npos);
  EXPECT_NE(line.find("no/such/directory"), std::string::npos) << line;
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
  ASSERT_TRUE(devices::PressUntilGone(server.Display(), box, "Return"));
  EXPECT_EQ(game.Wait(10s), std::optional<int>(1));
}

// The window remembers its choices in its own settings file, never in the game's files:
// the sound key and full screen chosen in one run are there in the next; the command line
// wins over them.
TEST(WindowGame, TheWindowsChoicesLastUntilTheNextRun) {
  SKIP_WITHOUT_TOOLS();
  if (!devices::HaveProgram("openbox")) GTEST_SKIP() << "openbox is not installed";
  const auto [titleRow, titleColumn] = MenuTitleCell();
  ASSERT_GE(titleRow, 0);
  devices::XServer server("1920x1080x24", devices::WindowManager::Openbox);
  ASSERT_TRUE(server.Started());
  const e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Anna"}, 20));
  const std::string config = dir.Read("config.hob");
  {
    devices::GameWindow window(server, dir, {"--scale", "1"});
    ASSERT_TRUE(window.Opened()) << dir.Read("stderr.txt");
    ASSERT_TRUE(window.WaitForCell(titleRow, titleColumn, 'H').matches);
    window.Keys("F11 alt+Return");
    ASSERT_TRUE(window.WaitForCell(titleRow, titleColumn, 'H', true).matches);
    window.Keys("8 Return");
    ASSERT_EQ(window.Process().Wait(20s), std::optional<int>(0));
  }
  EXPECT_EQ(dir.Read("xdg/skyleap/window.conf"),
            "# Hobrik's Skyleap: the window's own settings (the game's are in config.hob)\n"
            "scale=1\nfullscreen=yes\nsound=off\n");
  EXPECT_EQ(dir.Read("config.hob"), config) << "the window's choices went into the game's file";
  {
    devices::GameWindow window(server, dir);
    ASSERT_TRUE(window.Opened()) << dir.Read("stderr.txt");
    EXPECT_TRUE(window.WaitForCell(titleRow, titleColumn, 'H', true).matches)
        << "not in full screen";
    EXPECT_EQ(window.Screenshot().width, 1920);
    EXPECT_NE(window.Title().find("Sound off"), std::string::npos) << window.Title();
    window.Keys("alt+Return");  // out of full screen at the remembered scale
    ASSERT_TRUE(window.WaitForCell(titleRow, titleColumn, 'H').matches);
    EXPECT_EQ(window.Screenshot().width, 640);
    window.Keys("8 Return");
    ASSERT_EQ(window.Process().Wait(20s), std::optional<int>(0));
  }
  {
    devices::GameWindow window(server, dir, {"--scale", "2"});
    ASSERT_TRUE(window.Opened()) << dir.Read("stderr.txt");
    ASSERT_TRUE(window.WaitForCell(titleRow, titleColumn, 'H').matches);
    EXPECT_EQ(window.Screenshot().width, 1280) << "the command line did not win";
    window.Keys("8 Return");
    ASSERT_EQ(window.Process().Wait(20s), std::optional<int>(0));
  }
}

}  // namespace
