// SPDX-License-Identifier: GPL-2.0-or-later
// The start-up speed calibration in-process: which command lines turn on the diagnostics and
// force the timing, when the timing runs, and the report lines it leaves on the console.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gfx/calibration.h"
#include "gfx/speed_table.h"
#include "pc/vga.h"
#include "state/game_state.h"
#include "state/jump_state.h"
#include "support/in_process.h"
#include "testing/test_hooks.h"

namespace {

using in_process::WriteDriver;

struct OptionsCase {
  std::string name;
  std::vector<std::string> arguments;
  uint8_t slowingRate;
  bool diagnostics;
  bool timed;
};

void PrintTo(const OptionsCase& c, std::ostream* os) { *os << c.name; }

class Calibration : public in_process::InScratch {
 protected:
  void SetUp() override {
    in_process::InScratch::SetUp();
    WriteDriver(Scratch());
    jump::state = {};
    jump::diagnosticsOn = false;
    shell::game.lastKey = 0;
  }
  // The ray the timed loop draws straight down from the centre, in colour 90, is left behind.
  static bool TimingRan() { return pc::vga::FrameBuffer()[110 * 320 + 160] == 90; }
};

class CalibrationOptions : public Calibration, public testing::WithParamInterface<OptionsCase> {};

TEST_P(CalibrationOptions, OptionsAndTheSettingDecideWhatRuns) {
  const OptionsCase& c = GetParam();
  pc::test::SetCommandLine(c.arguments);
  pc::test::SetKeyScript("\n");  // the Enter the diagnostics wait for
  shell::game.slowingRate = c.slowingRate;
  gfx::CalibrateSpeed();
  EXPECT_EQ(jump::diagnosticsOn, c.diagnostics);
  EXPECT_EQ(TimingRan(), c.timed);
  EXPECT_EQ(pc::test::TextRow(1), "");
  EXPECT_EQ(pc::test::TextRow(2), "Wait a sec...");
  std::string rate = std::to_string(shell::game.slowingRate);
  EXPECT_EQ(pc::test::TextRow(3), "Waitstate: " + rate);
  if (!c.timed) {
    EXPECT_EQ(shell::game.slowingRate, c.slowingRate);
    EXPECT_EQ(pc::test::TextRow(4), "Aika: " + std::to_string(c.arguments.size() + 1));
    EXPECT_EQ(pc::test::TextRow(5), "0 0");
    return;
  }
  // The elapsed time shown is the one the slowing rate was chosen from.
  std::string aika = pc::test::TextRow(4);
  ASSERT_EQ(aika.rfind("Aika: ", 0), 0u) << aika;
  int elapsed = std::stoi(aika.substr(6));
  EXPECT_EQ(shell::game.slowingRate, gfx::SlowingRateFor(static_cast<uint8_t>(elapsed)));
  int start = -1, end = -1;
  ASSERT_EQ(std::sscanf(pc::test::TextRow(5).c_str(), "%d %d", &start, &end), 2);
  EXPECT_EQ(end - start, elapsed);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, CalibrationOptions,
    testing::Values(OptionsCase{"NeverCalibrated", {}, 255, false, true},
                    OptionsCase{"AlreadyCalibrated", {}, 7, false, false},
                    OptionsCase{"ForcedLower", {"-l"}, 7, false, true},
                    OptionsCase{"ForcedUpper", {"-L"}, 0, false, true},
                    OptionsCase{"DiagnosticsLower", {"-x"}, 7, true, false},
                    OptionsCase{"DiagnosticsUpper", {"-X"}, 7, true, false},
                    OptionsCase{"BothOptions", {"-x", "-l"}, 7, true, true},
                    OptionsCase{"TheLetterStaysInForce", {"-x", "word"}, 7, true, false},
                    OptionsCase{"NoDashSelectsNothing", {"x", "l"}, 7, false, false},
                    OptionsCase{"OnlyTheSecondCharacterCounts", {"-lx"}, 7, false, true},
                    OptionsCase{"AnotherLetterReplacesIt", {"-x", "-q", "l"}, 7, true, false},
                    OptionsCase{"ALoneDashSelectsNothing", {"-x", "-", "x"}, 7, true, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(Calibration, DiagnosticsWaitForEnter) {
  pc::test::SetCommandLine({"-x"});
  pc::test::SetKeyScript("");
  shell::game.slowingRate = 7;
  // With no Enter to come, the wait ends only with the key script: the interruption code.
  EXPECT_EQ(in_process::EndCode([] { gfx::CalibrateSpeed(); }), 255);
  EXPECT_EQ(pc::test::TextRow(4), "Aika: 2");
}

TEST_F(Calibration, TheTimingLeavesTheFanAndErasesTheFigure) {
  gfx::TimeDrawingLoop();
  EXPECT_FALSE(pc::graph::GraphicsActive());
  const uint8_t* frame = pc::vga::FrameBuffer();
  // Rays at 45, 135 and 180 degrees end where no later ray covers them.
  EXPECT_EQ(frame[107 * 320 + 167], 45);
  EXPECT_EQ(frame[107 * 320 + 153], 135);
  EXPECT_EQ(frame[100 * 320 + 150], 180);
  // The figure at (40, 25) was drawn and erased: nothing of it is left.
  for (int y = 15; y < 35; ++y)
    for (int x = 30; x < 55; ++x) EXPECT_EQ(frame[y * 320 + x], 0) << x << "," << y;
}

}  // namespace
