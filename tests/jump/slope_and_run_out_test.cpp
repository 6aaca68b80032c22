// SPDX-License-Identifier: GPL-2.0-or-later
// The slope measure and the run-out on slopes drawn straight into the frame buffer, and the
// hill set-up's line and sky colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "jump/hill_setup.h"
#include "jump/run_out.h"
#include "jump/screen_geometry.h"
#include "pc/graph.h"
#include "pc/vga.h"
#include "state/competition_state.h"
#include "state/game_state.h"
#include "state/hills.h"
#include "state/jump_state.h"
#include "testing/test_hooks.h"

namespace {

using jump::state;

uint8_t* Frame() { return pc::vga::FrameBuffer(); }
void Plot(int x, int y, uint8_t colour) { Frame()[y * 320 + x] = colour; }

// Everything below the line through (x0, y0) falling `drop` rows every `run` columns.
void FillBelowLine(int x0, int y0, int drop, int run, uint8_t colour) {
  for (int x = 0; x < 320; ++x) {
    const int top = y0 + (x - x0) * drop / run;
    for (int y = std::max(top, 0); y < 200; ++y) Plot(x, y, colour);
  }
}

class OnDrawnSlope : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::test::ResetMachine();
    std::memset(Frame(), 0, pc::vga::kFrameBufferSize);
    state = jump::JumpState{};
    state.pixelScale = 3;
    shell::game.lastKey = 0;
    competition::state.quitCompetition = 0;
  }
  // The foot point at pixel (x, y) with the edge at the screen's (34, 28).
  static void FootAt(int x, int y) {
    state.posX = (x - 34) / 3.0;
    state.posY = (y - 28) / 3.0;
  }
};

TEST_F(OnDrawnSlope, ADropOfSixUnderTheSixthColumnMeasuresFiftySevenPointThree) {
  FootAt(100, 100);
  Plot(100 - 1 + 6, 106, 11);  // only column j = 6 has ground, 6 rows down
  jump::MeasureSlope();
  EXPECT_NEAR(state.slopeAngle, 57.3, 0.01);
}

TEST_F(OnDrawnSlope, ADropOfThreeUnderTheTwelfthColumnMeasuresFourteenPointThreeFive) {
  FootAt(100, 100);
  Plot(100 - 1 + 12, 103, 11);
  Plot(100 - 1 + 6, 150, 7);  // any colour is ground; far down, it measures steeper and loses
  jump::MeasureSlope();
  EXPECT_NEAR(state.slopeAngle, 14.35, 0.01);
}

TEST_F(OnDrawnSlope, ColumnsWithoutGroundDownToTheBottomRowNeverCount) {
  FootAt(100, 195);
  jump::MeasureSlope();  // nothing at all below: bounded, and the start value stays
  EXPECT_EQ(state.slopeAngle, 90);
  Plot(100 - 1 + 4, 199, 11);  // j = 4, i = 4: 57.3
  jump::MeasureSlope();
  EXPECT_NEAR(state.slopeAngle, 57.3, 0.01);
}

TEST_F(OnDrawnSlope, RightOfColumnThreeHundredTenTheSlopeIsLevel) {
  FillBelowLine(0, 20, 1, 1, 11);
  FootAt(311, 100);
  jump::MeasureSlope();
  EXPECT_EQ(state.slopeAngle, 0);
  FootAt(310, 100);
  jump::MeasureSlope();
  EXPECT_GT(state.slopeAngle, 0);
}

TEST_F(OnDrawnSlope, AFallenJumperStopsAfterEightyOneFramesOnALevelOutRun) {
  FillBelowLine(0, 150, 0, 1, 11);
  FootAt(60, 149);
  const double start = state.posX;
  state.speed = 20;  // 81 frames slide 0.2 * 40.5 m: 24 pixels
  state.fallen = 1;
  state.bodyAngle = 20;
  jump::RunOut();
  EXPECT_NEAR(state.posX - start, 0.2 * 40.5, 1e-9);
  EXPECT_NEAR(state.flightTime, 0.81, 1e-9);
  EXPECT_EQ(state.firstFlightFrame, 1);  // the stop flag
  EXPECT_LE(state.bodyAngle, 0);         // tipped onto the level slope
}

TEST_F(OnDrawnSlope, ALandedJumperSlidesUntilHisHipPassesColumnThreeHundredTwentyFive) {
  FillBelowLine(0, 150, 0, 1, 11);
  FootAt(200, 149);
  state.speed = 30;
  jump::RunOut();
  const long hip = std::lround(3 * state.posX) + 40;
  EXPECT_GT(hip, 325);
  EXPECT_LE(hip, 327);  // stopped in the frame that passed it (0.9 pixels a frame)
}

TEST_F(OnDrawnSlope, AGapInTheSlopeEndsTheRunOutInsteadOfSearchingForever) {
  FillBelowLine(0, 150, 0, 1, 11);
  for (int x = 100; x < 320; ++x) {
    for (int y = 0; y < 200; ++y) Plot(x, y, 0);
  }
  FootAt(95, 149);
  state.speed = 30;
  jump::RunOut();
  EXPECT_LT(std::lround(3 * state.posX) + 34, 110);
}

TEST_F(OnDrawnSlope, EnterEndsTheRunOutAndF10AlsoQuitsTheCompetition) {
  FillBelowLine(0, 150, 0, 1, 11);
  FootAt(60, 149);
  state.speed = 10;
  shell::game.lastKey = 13;  // the flight's last key: one frame only
  jump::RunOut();
  EXPECT_NEAR(state.flightTime, 0.01, 1e-9);

  FootAt(60, 149);
  state.flightTime = 0;
  shell::game.lastKey = 0;
  state.runoutDelay = 25;  // slowing rate 20: about a frame per retrace
  pc::test::SetKeyScript("<wait 5><f10>");
  jump::RunOut();
  EXPECT_EQ(competition::state.quitCompetition, 1);
  EXPECT_EQ(shell::game.lastKey, 13);
  EXPECT_LT(state.flightTime, 0.1);
}

TEST(HillSetUp, SetsTheSkyColourDrawsTheKLineAndKeepsThePicturePalette) {
  pc::test::ResetMachine();
  std::memset(Frame(), 0, pc::vga::kFrameBufferSize);
  pc::vga::PortOut(pc::vga::kDacWriteIndex, 0);
  for (int i = 0; i < 6; ++i) pc::vga::PortOut(pc::vga::kDacData, 33);
  competition::state.currentHill = 7;
  jump::SetUpHill();
  const uint8_t* palette = pc::vga::Palette();
  EXPECT_EQ(palette[0], 15);
  EXPECT_EQ(palette[1], 0);
  EXPECT_EQ(palette[2], 15);
  EXPECT_EQ(palette[3], 33);  // entry 1 untouched
  EXPECT_EQ(pc::graph::GetPixel(213, 154), 6);
  EXPECT_EQ(pc::graph::GetPixel(211, 157), 6);  // brush 2 wide
  EXPECT_EQ(state.kValue, 110);
  EXPECT_EQ(state.edgeOffsetX, -8);
  EXPECT_EQ(state.readyY, 32);
}

TEST(HillSetUp, OnlyHillsOneSixAndNineLengthenTheInRun) {
  state = jump::JumpState{};
  for (int hill = 0; hill < shell::kHillCount; ++hill) {
    state.startExtension = 0;
    competition::state.currentHill = static_cast<int16_t>(hill);
    jump::SetUpHill();
    const bool longer = hill == 1 || hill == 6 || hill == 9;
    EXPECT_EQ(state.startExtension, longer ? 10 : 0) << "hill " << hill;
  }
}

TEST(HillSetUp, AHillOutsideTheTableOnlySendsTheLastSkyAgain) {
  pc::test::ResetMachine();
  competition::state.currentHill = 4;
  jump::SetUpHill();
  state.kValue = 1;
  competition::state.currentHill = 15;
  jump::SetUpHill();
  EXPECT_EQ(state.kValue, 1);
  EXPECT_EQ(pc::vga::Palette()[0], 2);
  EXPECT_EQ(pc::vga::Palette()[2], 0);
}

}  // namespace
