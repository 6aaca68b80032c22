// SPDX-License-Identifier: GPL-2.0-or-later
// Entering and leaving the graphics screen in-process: the termination hook, console text on
// the graphics screen, the driver path prompt and the fatal driver errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gfx/graphics_mode.h"
#include "pc/console.h"
#include "pc/graph.h"
#include "pc/runtime.h"
#include "pc/vga.h"
#include "support/in_process.h"
#include "testing/test_hooks.h"

namespace {

using in_process::TextScreen;
using in_process::WriteDriver;
using in_process::WriteFile;

namespace graph = pc::graph;
namespace runtime = pc::runtime;

// Follows the exit hook through entering and leaving graphics, using a second hook as a witness.
// Each test starts with OtherHook installed; entering should put LeaveGraphics in its place, and
// leaving should restore it. The flag tells whether the witness was actually run, as opposed to
// merely being installed again. The remaining tests look at where console text ends up and at what
// happens when the driver file is absent or unusable.
bool otherHookRan = false;
void OtherHook() { otherHookRan = true; }

class GraphicsMode : public in_process::InScratch {
 protected:
  // The flag is a global and outlives a test, so it is reset here along with the hook.
  void SetUp() override {
    in_process::InScratch::SetUp();
    otherHookRan = false;
    runtime::SetExitProc(OtherHook);
  }
  static bool Hook(runtime::ExitProcedure procedure) { return runtime::GetExitProc() == procedure; }
  // Counts non-zero bytes in the 8 by 8 square at the top left, so the result runs from 0 to 64
  // and any colour but 0 counts.
  static int InkInTopLeftCell() {
    int ink = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) ink += pc::vga::FrameBuffer()[y * 320 + x] != 0;
    return ink;
  }
};

// The second round shows that leaving resets enough for a fresh entry to save and restore the hook
// again.
TEST_F(GraphicsMode, EnteringHooksLeavingAndLeavingPutsTheHookBack) {
  WriteDriver(Scratch());
  for (int use = 1; use <= 2; ++use) {
    gfx::EnterGraphics();
    EXPECT_TRUE(graph::GraphicsActive()) << use;
    EXPECT_TRUE(Hook(gfx::LeaveGraphics)) << use;
    gfx::LeaveGraphics();
    EXPECT_FALSE(graph::GraphicsActive()) << use;
    EXPECT_TRUE(Hook(OtherHook)) << use;
  }
  // Leaving by a direct call only reinstalls the earlier hook; it must not run it.
  EXPECT_FALSE(otherHookRan);
}

TEST_F(GraphicsMode, ConsoleTextIsDrawnOnTheGraphicsScreen) {
  WriteDriver(Scratch());
  gfx::EnterGraphics();
  pc::console::TextColour(15);
  pc::console::CursorTo(1, 1);
  pc::console::Write("W");
  EXPECT_GT(InkInTopLeftCell(), 0);
  // The same text must not also appear on the text screen.
  EXPECT_EQ(pc::test::TextRow(1), "");
}

// Here the hook chain does the leaving: LeaveGraphics runs as the installed hook, and the one it
// puts back runs next.
TEST_F(GraphicsMode, TheEndOfTheProgramReturnsToTheTextScreen) {
  WriteDriver(Scratch());
  gfx::EnterGraphics();
  pc::test::RunExitHook();
  EXPECT_FALSE(graph::GraphicsActive());
  EXPECT_TRUE(otherHookRan) << "the hook that was there before runs after it";
}

// If the second entry saved the current hook, it would save LeaveGraphics itself, and leaving
// would reinstall that instead of OtherHook. One leave is enough for two entries.
TEST_F(GraphicsMode, EnteringTwiceDoesNotMakeLeavingItsOwnSuccessor) {
  WriteDriver(Scratch());
  gfx::EnterGraphics();
  gfx::EnterGraphics();
  gfx::LeaveGraphics();
  EXPECT_TRUE(Hook(OtherHook));
}

// Text already on the screen has to survive, so an unmatched leave may not clear it.
TEST_F(GraphicsMode, LeavingWithoutEnteringLeavesTheTextScreen) {
  pc::console::Write("menu text");
  gfx::LeaveGraphics();
  EXPECT_FALSE(graph::GraphicsActive());
  EXPECT_EQ(pc::test::TextRow(1), "menu text");
}

TEST_F(GraphicsMode, AMissingDriverAsksForItsDirectoryAsOftenAsNeeded) {
  std::filesystem::create_directory(Scratch() / "bgi");
  WriteDriver(Scratch() / "bgi");
  // Three answers: a directory that does not exist, an empty line, and the right path. The first
  // two must each lead to the error and prompt again.
  pc::test::SetKeyScript("nowhere\n\n" + (Scratch() / "bgi").string() + "\n");
  gfx::EnterGraphics();
  EXPECT_TRUE(graph::GraphicsActive());
  std::string error = "Graphics error: " + graph::GraphErrorMsg(graph::grFileNotFound) + "\n";
  std::string prompt = "Enter full path to BGI driver or type <Ctrl-Break> to quit:\n";
  // Each answer is echoed on its own row and followed by one empty row.
  std::string expected = error + prompt + "nowhere\n\n" + error + prompt + "\n\n" + error + prompt +
                         (Scratch() / "bgi").string() + "\n\n";
  // Only the start is compared, because the screen text goes on with empty rows; the next check
  // makes sure that nothing but line ends follows.
  EXPECT_EQ(TextScreen().substr(0, expected.size()), expected) << TextScreen();
  EXPECT_EQ(TextScreen().find_first_not_of('\n', expected.size()), std::string::npos);
}

// A driver that is present but unreadable as one ends the program at once, with no prompt for
// another directory.
TEST_F(GraphicsMode, AnInvalidDriverEndsTheProgramWithExitCode1) {
  WriteFile(Scratch() / graph::kDriverFileName, {'n', 'o', 't', ' ', 'a', ' ', 'd', 'r', 'v'});
  EXPECT_EQ(in_process::EndCode([] { gfx::EnterGraphics(); }), 1);
  EXPECT_EQ(pc::test::TextRow(1),
            "Graphics error: " + graph::GraphErrorMsg(graph::grInvalidDriver));
  EXPECT_EQ(pc::test::TextRow(2), "");
  // The hooks are run separately after the end code has been caught, to show that the earlier hook
  // is still reached after a failed entry.
  pc::test::RunExitHook();
  EXPECT_FALSE(graph::GraphicsActive());
  EXPECT_TRUE(otherHookRan);
}

// Here 0 means found, so the result must not be tested as a truth value.
TEST_F(GraphicsMode, TheVgaIsDetected) { EXPECT_EQ(gfx::DetectVga256(), 0); }

}  // namespace
