// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal device in a real terminal (tmux): the menu's text as the headless device shows
// it, keys, the end of the game, control codes in data files, a terminal too small, and the
// terminal restored after Ctrl-C and signals. Skipped, saying why, where tmux is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <sstream>
#include <thread>

#include "devices/program_start.h"
#include "devices/terminal/terminal_device.h"
#include "devices/terminal/terminal_screen.h"
#include "devices_support.h"
#include "pc/device.h"
#include "support/game_run.h"
#include "support/test_paths.h"

namespace {

using namespace std::chrono_literals;

// Only blanks are cut, not tabs or newlines. Captured rows and expected rows both pass through
// here before they are compared, so padding on the right never decides a test.
std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A closing newline adds no empty last line, and empty text gives an empty vector. Callers that
// need a line therefore use at(0), which throws when a command printed nothing.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(TrimRight(line));
  return lines;
}

// A tmux server of the test's own, holding one session that runs the game.
class Tmux {
 public:
  Tmux(const e2e::GameDir& dir, int columns, int rows, const std::string& extraEnvironment = "",
       const std::string& arguments = "") {
    static std::atomic<int> counter{0};
    socket_ = "skyleap-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    const std::string game =
        "cd '" + dir.Path().string() + "' && env LANG=C.UTF-8 LC_ALL=C.UTF-8 " +
        "SKYLEAP_VIDEO=terminal SKYLEAP_SEED=1 " + extraEnvironment + " '" +
        testing_paths::kBinary + "' " + arguments + "; echo EXIT=\\$?; stty -a; sleep 600";
    Run("-f /dev/null new-session -d -x " + std::to_string(columns) + " -y " +
        std::to_string(rows) + " \"" + game + "\"");
  }
  ~Tmux() { Run("kill-server"); }

  // Error output is merged into the result and tmux's exit status is dropped. A failed command
  // therefore shows up as text that lacks what the caller looks for.
  std::string Run(const std::string& arguments) const {
    return devices::Shell("tmux -u -L " + socket_ + " " + arguments + " 2>&1");
  }
  std::vector<std::string> Capture() const { return Lines(Run("capture-pane -p -t 0")); }
  std::string CaptureText() const { return Run("capture-pane -p -t 0"); }
  void Send(const std::string& keys) const { Run("send-keys -t 0 " + keys); }

  // Waits up to 15 s for the pane to contain `text`.
  bool WaitFor(const std::string& text) const {
    // The first look comes before any sleep, so text already there costs no wait. The 150 pauses
    // of 100 ms make up the 15 s; the time tmux takes to answer comes on top.
    for (int attempt = 0; attempt < 150; ++attempt) {
      if (CaptureText().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  // The game's process: the only child of the pane's shell.
  std::string GamePid() const {
    // `env` replaces itself with the game and keeps its process id, so the shell's child is the
    // game itself and a signal sent there reaches it directly. This holds only while the game
    // runs: afterwards the shell's child is `stty` or `sleep`.
    const std::string shell = TrimRight(Lines(Run("list-panes -t 0 -F '#{pane_pid}'")).at(0));
    return TrimRight(Lines(devices::Shell("pgrep -P " + shell)).at(0));
  }

 private:
  std::string socket_;
};

bool HaveTmux() { return devices::HaveProgram("tmux"); }

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: inside a
// helper it would leave only the helper, and the test body would go on.
#define SKIP_WITHOUT_TMUX() \
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed: the terminal cannot be tested here"

// The pane shows exactly the rows of the headless device's snapshot.
void ExpectPaneShows(const Tmux& tmux, const e2e::Snapshot& expected) {
  const std::vector<std::string> pane = tmux.Capture();
  ASSERT_GE(pane.size(), 1u);
  for (int row = 0; row < 25; ++row) {
    // A capture with fewer than 25 lines counts as blank below its end, so a missing row fails
    // only where the snapshot has text.
    const std::string shown = row < static_cast<int>(pane.size()) ? pane[row] : "";
    EXPECT_EQ(shown, TrimRight(expected.rows[row])) << "row " << row + 1;
  }
}

// Without a newline, find gives npos and substr returns the whole text. Empty text gives an empty
// line, which every search would find, so the tests that search for the result assert first that
// it is not empty.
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

  // The digit and Enter are sent apart so that the echo after the prompt can be seen before the
  // menu acts on it.
  tmux.Send("8");
  ASSERT_TRUE(tmux.WaitFor("Your choice: 8")) << tmux.CaptureText();
  tmux.Send("Enter");
  // Waiting for "EXIT=" without a number lets a wrong exit code fail at once, with the pane as its
  // message, and not after the full 15 s.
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
  const std::string name =
      "Esc\x1b[2J\x1b[HBel\x07"
      "Bs\x08Tab\x09"
      "Csi\x9b"
      "2J\x1b"
      "c";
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
  // Both sides are below the 80x25 that the message must name, and the menu must not be drawn
  // until the window has grown.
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
  // `stty -a` puts a minus before a mode that is off. The leading blank in " icanon" keeps
  // "-icanon" from matching, and the trailing blank in "-echo " keeps out "-echonl" and
  // "-echoprt", which are normally off in a healthy terminal too.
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
  // 255 is the game's own exit code. Had SIGINT killed the process, the shell would have reported
  // 128 + 2 = 130.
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
    // Here too the game must end by its own exit: death by TERM would read 143 and by HUP 129, not
    // the 255 expected below.
    devices::Shell("kill -" + std::string(signal) + " " + tmux.GamePid());
    ASSERT_TRUE(tmux.WaitFor("EXIT=")) << signal << "\n" << tmux.CaptureText();
    EXPECT_NE(tmux.CaptureText().find("EXIT=255"), std::string::npos) << tmux.CaptureText();
    ASSERT_TRUE(tmux.WaitFor("speed"));
    ExpectTerminalRestored(tmux.CaptureText());
  }
}

TEST(TerminalGame, QuitAndOtherEndingSignalsRestoreTheTerminal) {
  SKIP_WITHOUT_TMUX();
  const struct {
    const char* signal;
    const char* exit;  // as the shell reports a death by that signal
  } cases[] = {{"QUIT", "EXIT=131"}, {"USR1", "EXIT=138"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal);
    const e2e::GameDir dir;
    Tmux tmux(dir, 80, 25, "ASAN_OPTIONS=detect_leaks=0:disable_coredump=1");
    ASSERT_TRUE(tmux.WaitFor("Your choice:")) << tmux.CaptureText();
    ASSERT_EQ(tmux.Run("display-message -p -t 0 '#{alternate_on}#{keypad_flag}'"), "11\n");
    devices::Shell("kill -" + std::string(c.signal) + " " + tmux.GamePid());
    ASSERT_TRUE(tmux.WaitFor("speed")) << tmux.CaptureText();
    EXPECT_NE(tmux.CaptureText().find(c.exit), std::string::npos) << tmux.CaptureText();
    ExpectTerminalRestored(tmux.CaptureText());
    EXPECT_EQ(tmux.Run("display-message -p -t 0 '#{alternate_on}#{keypad_flag}#{cursor_flag}'"),
              "001\n")
        << "still on the game's screen, in keypad mode or without a cursor";
  }
}

// A practice jump on the first hill, up to "Ready...".
void StartAJump(const Tmux& tmux) {
  // Each key is sent only once the screen that reads it is shown. A failed ASSERT here leaves just
  // this helper, and the calling test goes on to its own checks.
  ASSERT_TRUE(tmux.WaitFor("Your choice:")) << tmux.CaptureText();
  tmux.Send("3 Enter");
  ASSERT_TRUE(tmux.WaitFor("FREE PRACTICE")) << tmux.CaptureText();
  tmux.Send("Space Enter");
  ASSERT_TRUE(tmux.WaitFor("Ready...")) << tmux.CaptureText();
}

// The search resumes one byte after each hit, so overlapping matches count too: "aa" occurs twice
// in "aaa".
size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(TerminalGame, TheTextScreenAfterAJumpKeepsNothingOfThePicture) {
  SKIP_WITHOUT_TMUX();
  const e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Anna"}));
  Tmux tmux(dir, 100, 31);  // wider than the text screen: the picture reaches past column 80
  StartAJump(tmux);
  tmux.Send("F10");  // abandons the practice: back to the menu
  ASSERT_TRUE(tmux.WaitFor("Your choice:")) << tmux.CaptureText();
  // The prompt may appear before the rest of the screen is repainted; the pause lets that finish
  // before remains of the picture are looked for.
  std::this_thread::sleep_for(300ms);
  // U+2580 is the upper half block; a single one left anywhere in the pane counts as a remnant of
  // the picture.
  EXPECT_EQ(tmux.CaptureText().find("\u2580"), std::string::npos) << tmux.CaptureText();
  tmux.Send("8 Enter");
  EXPECT_TRUE(tmux.WaitFor("EXIT=0")) << tmux.CaptureText();
}

// In a terminal larger than the text screen, the text screens stand in its middle, as the
// jump's picture does.
TEST(TerminalGame, TextScreensAreCentredInALargerTerminal) {
  SKIP_WITHOUT_TMUX();
  const e2e::GameDir headlessDir;
  const e2e::GameRun expected = headlessDir.Run("8\n");
  ASSERT_FALSE(expected.snapshots.empty());
  const e2e::GameDir dir;
  Tmux tmux(dir, 100, 31);
  ASSERT_TRUE(tmux.WaitFor("Your choice:")) << tmux.CaptureText();
  const std::vector<std::string> pane = tmux.Capture();
  for (int row = 0; row < 25; ++row) {
    const std::string want = TrimRight(expected.snapshots.front().rows[row]);
    const std::string shown = row + 3 < static_cast<int>(pane.size()) ? pane[row + 3] : "";
    EXPECT_EQ(shown, want.empty() ? "" : std::string(10, ' ') + want) << "row " << row + 1;
  }
  tmux.Send("8 Enter");
  EXPECT_TRUE(tmux.WaitFor("EXIT=0")) << tmux.CaptureText();
}

// At "Ready..." the row below the picture says that F1 shows the keys; F1 shows them over the
// picture, holding the game, and the next key only takes them away.
TEST(TerminalGame, F1ShowsTheKeysAndReadySaysSo) {
  SKIP_WITHOUT_TMUX();
  const e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Anna"}));
  Tmux tmux(dir, 100, 31);
  StartAJump(tmux);
  ASSERT_TRUE(tmux.WaitFor("F1 shows the keys")) << tmux.CaptureText();
  EXPECT_EQ(tmux.Capture().size(), 31u);
  EXPECT_NE(tmux.Capture().back().find("F1 shows the keys"), std::string::npos)
      << tmux.CaptureText();
  tmux.Send("F1");
  ASSERT_TRUE(tmux.WaitFor("Any key goes back to the game.")) << tmux.CaptureText();
  EXPECT_NE(tmux.CaptureText().find("Up takes off"), std::string::npos);
  tmux.Send("x");
  std::this_thread::sleep_for(500ms);
  const std::string after = tmux.CaptureText();
  EXPECT_EQ(after.find("Any key goes back"), std::string::npos) << after;
  EXPECT_NE(after.find("Ready..."), std::string::npos) << "the key reached the game: " << after;
  EXPECT_NE(after.find("F1 shows the keys"), std::string::npos) << after;
  tmux.Send("F10");
  ASSERT_TRUE(tmux.WaitFor("Your choice:")) << tmux.CaptureText();
  tmux.Send("8 Enter");
  EXPECT_TRUE(tmux.WaitFor("EXIT=0")) << tmux.CaptureText();
}

// The bell may go unheard: a beep also shows the speaker mark beside the picture, for a
// moment (the one that greets a team competition without four players, with setting 2 on).
TEST(TerminalGame, ABeepShowsTheSpeakerMark) {
  SKIP_WITHOUT_TMUX();
  const e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Anna"}, 20, "Team Hobrik", 0, 1));  // the beep on
  Tmux tmux(dir, 100, 31);
  ASSERT_TRUE(tmux.WaitFor("Your choice:")) << tmux.CaptureText();
  EXPECT_EQ(tmux.CaptureText().find("\u266B"), std::string::npos);
  tmux.Send("2 Enter");
  bool marked = false;
  for (int i = 0; i < 100 && !marked; ++i) {
    marked = tmux.CaptureText().find("\u266B") != std::string::npos;
    if (!marked) std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(marked) << tmux.CaptureText();
  std::this_thread::sleep_for(800ms);
  EXPECT_EQ(tmux.CaptureText().find("\u266B"), std::string::npos) << "the mark stayed";
  tmux.Run("kill-session -t 0");
}

// While the terminal is too small the jump is held, not played unseen: made small on the
// in-run for longer than a whole jump, it still has its flight ahead once the terminal grows.
TEST(TerminalGame, ATerminalTooSmallHoldsTheJump) {
  SKIP_WITHOUT_TMUX();
  const e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Anna"}));
  Tmux tmux(dir, 80, 25);
  StartAJump(tmux);
  tmux.Send("Space");
  tmux.Run("resize-window -t 0 -x 30 -y 10");
  ASSERT_TRUE(tmux.WaitFor("too small")) << tmux.CaptureText();
  std::this_thread::sleep_for(6s);  // a jump from its start to its result takes less
  tmux.Run("resize-window -t 0 -x 80 -y 25");
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(tmux.CaptureText().find("Press a key"), std::string::npos) << "the jump went on unseen";
  ASSERT_TRUE(tmux.WaitFor("Press a key")) << "the jump did not go on: " << tmux.CaptureText();
  tmux.Send("Escape");
  ASSERT_TRUE(tmux.WaitFor("Your choice:")) << tmux.CaptureText();
  tmux.Send("8 Enter");
  EXPECT_TRUE(tmux.WaitFor("EXIT=0")) << tmux.CaptureText();
}

// One cell of a pane captured with its colours (capture-pane -e): its character, and the
// parameters of its foreground and background colours as tmux writes them.
struct PaneCell {
  std::string character, foreground, background;
};

// Applies one colour sequence to the running state in `colours`. Parameters that concern neither
// colour, such as 1 for bold, change nothing, and an empty string stands for the terminal's
// default colour.
void TakeColours(const std::string& parameters, PaneCell& colours) {
  std::vector<std::string> fields;
  std::istringstream in(parameters);
  for (std::string field; std::getline(in, field, ';');) fields.push_back(field);
  for (size_t i = 0; i < fields.size(); ++i) {
    const int code = fields[i].empty() ? 0 : std::stoi(fields[i]);
    if (code == 38 || code == 48) {
      // After 38 or 48, a 2 is followed by three components and a 5 by one palette number. For
      // "38;2;255;255;85" the count is 4, the foreground becomes "2;255;255;85;" and i moves past
      // all four fields. Without that skip, a component of 0 would be read as a reset.
      const size_t count = i + 1 < fields.size() && fields[i + 1] == "2" ? 4 : 2;
      std::string colour;
      for (size_t j = i + 1; j <= i + count && j < fields.size(); ++j) colour += fields[j] + ";";
      (code == 38 ? colours.foreground : colours.background) = colour;
      i += count;
    } else if (code == 0) {
      colours.foreground = colours.background = "";
    } else if (code == 39 || (code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
      // The basic colours are kept as their codes, so the same red is "31" as foreground and "41"
      // as background and would compare unequal. The extended form has no such difference, and the
      // test that compares the two asks for true colour.
      colours.foreground = code == 39 ? "" : fields[i];
    } else if (code == 49 || (code >= 40 && code <= 47) || (code >= 100 && code <= 107)) {
      colours.background = code == 49 ? "" : fields[i];
    }
  }
}

// Splits one captured line into cells. A sequence from ESC [ to "m" makes no cell but changes the
// colours given to the characters after it.
std::vector<PaneCell> PaneCells(const std::string& line) {
  std::vector<PaneCell> cells;
  PaneCell colours;
  for (size_t at = 0; at < line.size();) {
    if (line.compare(at, 2, "\x1b[") == 0) {
      const size_t end = line.find('m', at);
      TakeColours(line.substr(at + 2, end - at - 2), colours);
      at = end + 1;
      continue;
    }
    const auto lead = static_cast<unsigned char>(line[at]);
    // The first byte tells the length of a UTF-8 character: the half block U+2580 starts with 0xE2
    // and takes 3 bytes. One entry per character makes the index a column, as long as no character
    // is two columns wide.
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    cells.push_back({line.substr(at, length), colours.foreground, colours.background});
    at += length;
  }
  return cells;
}

TEST(TerminalGame, TheJumpsCaptionsReadOnceAtEverySize) {
  SKIP_WITHOUT_TMUX();
  const e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Anna"}));
  Tmux tmux(dir, 80, 25, "COLORTERM=truecolor");
  StartAJump(tmux);
  tmux.Send("x");  // the in-run starts; without a take-off the jump ends by itself
  ASSERT_TRUE(tmux.WaitFor("Press a key...")) << tmux.CaptureText();
  // The result screen waits for its key while the terminal takes each size the device accepts.
  for (const auto& [columns, rows] : {std::pair{80, 25}, {100, 31}, {172, 46}, {40, 15}}) {
    SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
    tmux.Run("resize-window -t 0 -x " + std::to_string(columns) + " -y " + std::to_string(rows));
    // Redrawn at the new size when "Press a key..." (text row 24) stands on its cell row there.
    const devices::terminal::GraphicsLayout layout = devices::terminal::FitGraphics(columns, rows);
    const size_t promptRow =
        static_cast<size_t>(layout.row + (23 * 8 + 4) * (layout.height / 2) / 200);
    bool redrawn = false;
    for (int attempt = 0; attempt < 100 && !redrawn; ++attempt) {
      const std::vector<std::string> lines = Lines(tmux.CaptureText());
      redrawn =
          lines.size() > promptRow && lines[promptRow].find("Press a key...") != std::string::npos;
      std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(redrawn) << tmux.CaptureText();
    std::this_thread::sleep_for(200ms);  // the rest of the frame
    std::string pane;
    pane = tmux.CaptureText();
    for (const char* caption : {"Press a key...", "Trainee", "Round: 1", "Length: ", "Pts: "}) {
      EXPECT_EQ(Occurrences(pane, caption), 1u) << caption << "\n" << pane;
    }
    // In the result box, beside the letters of a caption, the cells its glyphs covered on the
    // picture show the box's sky, no blocks of the glyphs.
    const std::vector<std::string> coloured = Lines(tmux.Run("capture-pane -e -p -t 0"));
    const int pictureWidth = layout.width;
    for (const std::string caption : {"Length: ", "Pts: "}) {
      int row = 0, start = -1, letters = 0;
      for (; row < static_cast<int>(coloured.size()) && start < 0; ++row) {
        const std::vector<PaneCell> cells = PaneCells(coloured[row]);
        std::string text;
        for (const PaneCell& cell : cells)
          text += cell.character.size() == 1 ? cell.character : "#";
        if (const size_t at = text.find(caption); at != std::string::npos) {
          start = static_cast<int>(at);
          letters = static_cast<int>(std::min(text.find("  ", at), text.find('#', at)) - at);
        }
      }
      ASSERT_GE(start, 0) << caption;
      const std::vector<PaneCell> cells = PaneCells(coloured[row - 1]);
      const int covered = letters * pictureWidth / 40;
      ASSERT_GT(letters, static_cast<int>(caption.size())) << caption;
      for (int column = start + letters; column < start + covered - 1; ++column) {
        EXPECT_EQ(cells.at(column).foreground, cells.at(column).background)
            << caption << " column " << column + 1;
      }
    }
  }
}

TEST(TerminalGame, ADirectColourTerminfoGivesThePicture24BitsAndTheTextItsBrightColours) {
  SKIP_WITHOUT_TMUX();
  if (!devices::HaveProgram("tic"))
    GTEST_SKIP() << "tic is not installed: no terminfo entry can be made";
  // tmux's own entry with terminfo's direct colour (as in xterm-direct): the RGB flag, 2^24
  // colours, and numbers from 8 up set as 0xRRGGBB. No COLORTERM says so.
  const e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Anna"}));
  dir.Write("direct.src",
            "skyleap-direct|tmux-256color with direct colour,\n"
            "\tuse=tmux-256color, RGB, colors#0x1000000, pairs#0x10000,\n"
            "\tsetab=\\E[%?%p1%{8}%<%t4%p1%d%e48:2::%p1%{65536}%/%d:%p1%{256}%/"
            "%{255}%&%d:%p1%{255}%&%d%;m,\n"
            "\tsetaf=\\E[%?%p1%{8}%<%t3%p1%d%e38:2::%p1%{65536}%/%d:%p1%{256}%/"
            "%{255}%&%d:%p1%{255}%&%d%;m,\n");
  const std::string terminfo = (dir.Path() / "terminfo").string();
  int status = 0;
  devices::Shell("tic -x -o '" + terminfo + "' '" + (dir.Path() / "direct.src").string() + "' 2>&1",
                 &status);
  ASSERT_EQ(status, 0);
  Tmux tmux(dir, 80, 25, "TERMINFO='" + terminfo + "' TERM=skyleap-direct COLORTERM=");
  ASSERT_TRUE(tmux.WaitFor("Your choice:")) << tmux.CaptureText();
  const std::string menu = tmux.Run("capture-pane -e -p -t 0");
  EXPECT_NE(menu.find("38;2;255;255;85m"), std::string::npos) << "the top ten's yellow";
  EXPECT_EQ(menu.find("38;2;0;0;"), std::string::npos) << "a bright colour read as a dark blue";
  StartAJump(tmux);
  const std::string jump = tmux.Run("capture-pane -e -p -t 0");
  EXPECT_GT(Occurrences(jump, "48;2;"), 100u) << jump;
  EXPECT_EQ(jump.find("48;5;"), std::string::npos) << "the picture in 256 colours";
}

TEST(TerminalGame, ATerminalThatCannotBeUsedIsRefusedInOneLine) {
  SKIP_WITHOUT_TMUX();
  const struct {
    const char* environment;
    const char* reason;
  } cases[] = {
      {"TERM=dumb", "TERM=dumb cannot address the cursor"},
      {"TERM=", "TERM is not set"},
      {"TERM=no-such-terminal", "terminfo does not know TERM=no-such-terminal"},
      {"TERM=dumb SKYLEAP_VIDEO=", "TERM=dumb cannot address the cursor"},  // the default choice
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment);
    const e2e::GameDir dir;
    Tmux tmux(dir, 200, 10, std::string("DISPLAY= WAYLAND_DISPLAY= ") + c.environment);
    ASSERT_TRUE(tmux.WaitFor("EXIT=")) << tmux.CaptureText();
    const std::vector<std::string> pane = tmux.Capture();
    ASSERT_GE(pane.size(), 2u);
    EXPECT_EQ(pane[0],
              std::string("skyleap: cannot show the game: no display for the window, and ") +
                  c.reason +
                  "; run it in a terminal such as xterm, or with a display for the window");
    EXPECT_EQ(pane[1], "EXIT=" + std::to_string(devices::kNoDeviceExitCode));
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
  // The message and the exit code are searched for as one text, so any line between them fails the
  // test.
  EXPECT_NE(pane.find(message + "\nEXIT=" + std::to_string(expected.exitCode)), std::string::npos)
      << pane;
  ExpectTerminalRestored(pane);
}

TEST(TerminalDeviceChoice, NoTerminalNoTerminalDevice) {
  // Under ctest standard input is not a terminal; the device must decline, not take over.
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) GTEST_SKIP() << "run from a terminal";
  EXPECT_EQ(devices::CreateTerminalDevice(), nullptr);
}

// Typed in the terminal between its retraces, a session plays back headless to the same end.
TEST(TerminalGame, ASessionRecordedInTheTerminalReplaysHeadlessToTheSameEnd) {
  SKIP_WITHOUT_TMUX();
  const e2e::GameDir dir;
  const std::string recording = (dir.Path().parent_path() / "terminal.rec").string();
  Tmux tmux(dir, 80, 25, "", "--record '" + recording + "'");
  ASSERT_TRUE(tmux.WaitFor("Your choice:")) << tmux.CaptureText();
  for (const auto& [keys, pause] :
       std::vector<std::pair<std::string, std::chrono::milliseconds>>{{"3 Enter", 800ms},
                                                                      {"Enter", 1500ms},
                                                                      {"Space", 900ms},
                                                                      {"Up", 400ms},
                                                                      {"Left Left", 7000ms},
                                                                      {"Space", 1500ms},
                                                                      {"Escape", 300ms},
                                                                      {"Escape", 1500ms},
                                                                      {"8 Enter", 0ms}}) {
    tmux.Send(keys);
    std::this_thread::sleep_for(pause);
  }
  ASSERT_TRUE(tmux.WaitFor("EXIT=")) << tmux.CaptureText();
  EXPECT_NE(tmux.CaptureText().find("EXIT=0"), std::string::npos) << tmux.CaptureText();

  e2e::Replayed replay = e2e::ReplayHeadless(recording);
  EXPECT_EQ(replay.run.exitCode, 0);
  EXPECT_EQ(replay.run.standardError, "");
  const std::string farewell = FirstLine(replay.run.standardOutput);
  ASSERT_FALSE(farewell.empty());
  EXPECT_NE(tmux.CaptureText().find(farewell), std::string::npos) << "the same farewell line";
  EXPECT_NE(replay.run.screenLog.find("Pts: "), std::string::npos)
      << "the jump was replayed to its points";
  for (const char* name : {"topten.hob", "config.hob"})
    EXPECT_EQ(replay.dataFiles[name], dir.Read(name)) << name;
}

// A replay in the terminal: the player's keys do not reach the game, Esc three times within a
// second stops it, and a replay played to its end holds the final screen until a key.
TEST(TerminalGame, AReplayIgnoresKeysStopsAtThreeEscapesAndHoldsItsEnd) {
  SKIP_WITHOUT_TMUX();
  const e2e::GameDir dir;
  const std::string shortRecording = (dir.Path().parent_path() / "short.rec").string();
  const std::string idleRecording = (dir.Path().parent_path() / "idle.rec").string();
  e2e::RunOptions options;
  options.args = {"--record", shortRecording};
  const e2e::GameRun shortRun = dir.Run("8\n", options);
  ASSERT_EQ(shortRun.exitCode, 0);
  options.args = {"--record", idleRecording};
  ASSERT_EQ(dir.Run("<wait 2100>8\n", options).exitCode, 0);  // 30 s at the menu

  {
    Tmux tmux(dir, 80, 25, "", "--replay '" + shortRecording + "'");
    const std::string farewell = FirstLine(shortRun.standardOutput);
    ASSERT_TRUE(tmux.WaitFor(farewell)) << tmux.CaptureText();
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(tmux.CaptureText().find("EXIT="), std::string::npos)
        << "the final screen was not held";
    tmux.Send("Space");
    ASSERT_TRUE(tmux.WaitFor("EXIT=")) << tmux.CaptureText();
    EXPECT_NE(tmux.CaptureText().find("EXIT=0"), std::string::npos) << tmux.CaptureText();
  }
  {
    Tmux tmux(dir, 80, 25, "", "--replay '" + idleRecording + "'");
    ASSERT_TRUE(tmux.WaitFor("Your choice:")) << tmux.CaptureText();
    tmux.Send("4");
    std::this_thread::sleep_for(700ms);
    EXPECT_EQ(tmux.CaptureText().find("Your choice: 4"), std::string::npos)
        << "a key reached the replayed game";
    for (int i = 0; i < 3; ++i) {
      tmux.Send("Escape");
      std::this_thread::sleep_for(150ms);
    }
    ASSERT_TRUE(tmux.WaitFor("EXIT=")) << "the replay went on: " << tmux.CaptureText();
    EXPECT_NE(tmux.CaptureText().find("EXIT=255"), std::string::npos) << tmux.CaptureText();
  }
}

}  // namespace

namespace {

// Cells of a pane captured with its colours whose upper or lower half shows `colour` (as
// capture-pane writes a 24-bit colour: "2;R;G;B;").
int CellsShowing(const std::vector<std::string>& coloured, const std::string& colour) {
  int count = 0;
  for (const std::string& line : coloured)
    for (const PaneCell& cell : PaneCells(line))
      count += cell.foreground == colour || cell.background == colour;
  return count;
}

// An early take-off with the beep on, in a terminal big enough to show every pixel row: each
// capture taken past the edge while the trail still grows shows the jumper's skis.
TEST(TerminalGame, AfterAnEarlyTakeOffEveryCaptureOfTheFlightShowsTheJumper) {
  SKIP_WITHOUT_TMUX();
  const e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Anna"}, 20, "Team Hobrik", 1, 1));
  Tmux tmux(dir, 320, 120, "COLORTERM=truecolor");
  StartAJump(tmux);
  // Up counts from 15 m before the edge (0.4 s into the in-run); the first one accepted is early.
  const auto start = std::chrono::steady_clock::now();
  tmux.Send("Space");
  std::this_thread::sleep_for(380ms);
  for (int i = 0; i < 6; ++i) {
    tmux.Send("Up");
    std::this_thread::sleep_for(35ms);
  }
  struct Capture {
    int skis, trail;
    bool pastTheEdge;  // the edge comes about 0.8 s in, the beeps before it
  };
  std::vector<Capture> captures;
  for (const auto until = std::chrono::steady_clock::now() + 3s;
       std::chrono::steady_clock::now() < until;) {
    const bool pastTheEdge = std::chrono::steady_clock::now() - start > 1s;
    const std::vector<std::string> coloured = Lines(tmux.Run("capture-pane -e -p -t 0"));
    // The skis (palette entry 10) and the trail (entry 12) in the PC's default colours.
    captures.push_back({CellsShowing(coloured, "2;85;255;85;"),
                        CellsShowing(coloured, "2;255;85;85;"), pastTheEdge});
  }
  int inFlight = 0;
  for (size_t i = 0; i + 1 < captures.size(); ++i) {
    if (!captures[i].pastTheEdge || captures[i + 1].trail <= captures[i].trail) continue;
    ++inFlight;
    EXPECT_GT(captures[i].skis, 0)
        << "capture " << i << " of the flight (trail " << captures[i].trail << ")";
  }
  EXPECT_GE(inFlight, 2) << "captures taken during the flight";
}

}  // namespace
