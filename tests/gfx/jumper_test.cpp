// SPDX-License-Identifier: GPL-2.0-or-later
// The jumper figure drawn from the jump state, compared pixel by pixel with pictures of the
// expected figure; erasing must give back palette index 0 exactly where the figure was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/jumper.h"
#include "pc/vga.h"
#include "state/jump_state.h"

namespace {

namespace vga = pc::vga;

// Pictures of the window from (X - 8, Y - 4) to (X + 9, Y + 7) round the hip point (X, Y):
// B body (15), L leg (2), S skis (10), . untouched.
constexpr int kLeft = 8, kTop = 4;
using Picture = std::vector<std::string>;

// The inputs a case can vary. With the defaults the scale is zero, so the position drops out and
// the hip point is expected at (40, 25); a case names only the fields it changes.
struct State {
  double posX = 0, posY = 0;
  int16_t pixelScale = 0, edgeOffsetX = 0, edgeOffsetY = 0;
  double bodyAngle = 0, slopeAngle = 0;
};

// One expected drawing. hipX and hipY are worked out by hand from the state, so they test the
// placement as well as anchor the picture. A picture may have fewer rows than the window: rows
// left out are expected to hold background.
struct FigureCase {
  std::string name;
  State state;
  uint8_t pose;
  int hipX, hipY;
  Picture picture;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FigureCase. Without it a failing case would be printed as a dump of raw bytes.
void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.name; }

// Clears the whole global state first, so nothing set by an earlier case or test can leak into the
// drawing.
void SetJumpState(const State& s) {
  jump::state = {};
  jump::state.posX = s.posX;
  jump::state.posY = s.posY;
  jump::state.pixelScale = s.pixelScale;
  jump::state.edgeOffsetX = s.edgeOffsetX;
  jump::state.edgeOffsetY = s.edgeOffsetY;
  jump::state.bodyAngle = s.bodyAngle;
  jump::state.slopeAngle = s.slopeAngle;
}

void FillWindow(uint8_t value) { std::memset(vga::FrameBuffer(), value, vga::kFrameBufferSize); }

// Dots never reach this function, because ExpectFigure skips them. Any other unknown letter would
// be expected as index 0.
uint8_t ColourOf(char c) {
  switch (c) {
    case 'B': return 15;
    case 'L': return 2;
    case 'S': return 10;
    default: return 0;
  }
}

// Every byte of the window: the figure's colour inside the picture, `background` elsewhere.
void ExpectFigure(const FigureCase& c, bool visible, uint8_t background) {
  // Starting from a full screen of background means a stray pixel far from the figure fails the
  // test too, not just an error inside the picture.
  std::vector<uint8_t> expected(vga::kFrameBufferSize, background);
  for (size_t row = 0; row < c.picture.size(); ++row) {
    for (size_t column = 0; column < c.picture[row].size(); ++column) {
      char mark = c.picture[row][column];
      if (mark == '.') continue;
      // Picture cells are offsets from the hip. With the hip at (40, 25), the L in column 7 of row
      // 4 of kFlightFlat is pixel (40 - 8 + 7, 25 - 4 + 4) = (39, 25). The marks must fall on the
      // screen, as nothing here clips them.
      int x = c.hipX - kLeft + static_cast<int>(column);
      int y = c.hipY - kTop + static_cast<int>(row);
      expected[y * 320 + x] = visible ? ColourOf(mark) : 0;
    }
  }
  const uint8_t* frame = vga::FrameBuffer();
  // Reporting stops after ten wrong pixels; a misplaced figure would otherwise flood the output.
  int wrong = 0;
  for (uint32_t i = 0; i < vga::kFrameBufferSize && wrong < 10; ++i) {
    if (frame[i] != expected[i]) {
      ++wrong;
      ADD_FAILURE() << "pixel (" << i % 320 << ", " << i / 320 << ") is " << int{frame[i]}
                    << ", expected " << int{expected[i]};
    }
  }
}

class JumperFigure : public testing::TestWithParam<FigureCase> {};

TEST_P(JumperFigure, IsDrawnInItsColours) {
  FillWindow(0);
  SetJumpState(GetParam().state);
  gfx::DrawJumper(true, GetParam().pose);
  ExpectFigure(GetParam(), true, 0);
}

TEST_P(JumperFigure, ErasingLeavesIndex0ExactlyWhereItWas) {
  // Neither 0 nor one of the figure's colours, so pixels left undrawn, left unerased or erased in
  // excess can all be told apart.
  constexpr uint8_t kBackground = 5;
  FillWindow(kBackground);
  SetJumpState(GetParam().state);
  gfx::DrawJumper(true, GetParam().pose);
  // State and pose are the same as in the drawing call, so the erase has to cover exactly the
  // pixels just drawn.
  gfx::DrawJumper(false, GetParam().pose);
  ExpectFigure(GetParam(), false, kBackground);
}

// Body level with the hip row and skis two rows below it, from X - 6 to X + 8. It is shared by the
// cases that only move the hip.
const Picture kFlightFlat = {
    "..................", "..................", "..................", "..................",
    ".......LBBBBBBBBB.", "........L.........", "..SSSSSSSSSSSSSSS.", "..................",
};

// Expected while the body angle, rounded to tenths of a degree, is 0.
const Picture kCrouchUpright = {
    "..................", "..................", "..................", ".....BBBBBBB......",
    "........B.........", ".......LLL........", "..SSSSSSSSSSSSSSS.", "..................",
};

// Expected from 1 to 50 tenths of a degree. From here on only the body changes; legs and skis stay
// as in the upright crouch.
const Picture kCrouchFirstStep = {
    "..................", "..................", ".....BBBBBBB......", "........BBB.......",
    "........B.........", ".......LLL........", "..SSSSSSSSSSSSSSS.", "..................",
};

// Expected from 51 to 100 tenths.
const Picture kCrouchSecondStep = {
    "..................", "...........BBB....", ".......BBBBBB.....", ".........B........",
    "........B.........", ".......LLL........", "..SSSSSSSSSSSSSSS.", "..................",
};

// Expected from 101 to 150 tenths.
const Picture kCrouchThirdStep = {
    "..................", ".............BBB..", ".........BBBBB....", "..........B.......",
    "........BB........", ".......LLL........", "..SSSSSSSSSSSSSSS.", "..................",
};

// Expected from 151 to 300 tenths, a range three times as wide as that of the steps before.
const Picture kCrouchLastStep = {
    "..................", "..............BBB.", "...........BBBB...", "..........BBB.....",
    "........BB........", ".......LLL........", "..SSSSSSSSSSSSSSS.", "..................",
};

// Expected on both sides of the steps, below 0 and above 300 tenths: legs and skis are still
// drawn, but no body.
const Picture kCrouchNoBody = {
    "..................", "..................", "..................", "..................",
    "..................", ".......LLL........", "..SSSSSSSSSSSSSSS.", "..................",
};

// Sets the angle alone, so the hip stays at (40, 25) in all crouch cases.
State Crouch(double bodyAngle) {
  State s;
  s.bodyAngle = bodyAngle;
  return s;
}

// The edge offsets have opposite signs in effect: X is 40 + 100 + 3 x 10 = 170, while Y is 25 -
// (-50) + 3 x 5 = 90. The last argument turns each case name into the test name, so names must be
// unique within a suite and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    FlightPose, JumperFigure,
    testing::Values(
        // The start-up state: where the speed calibration draws him.
        FigureCase{"StartUpAt40And25", {}, gfx::kFlightPose, 40, 25, kFlightFlat},
        // 358.5 - 18 = 340.5 must give 341: truncation or rounding to even give 340.
        FigureCase{"BodyAngleRoundsHalfAwayFromZero",
                   {.bodyAngle = 18},
                   gfx::kFlightPose,
                   40,
                   25,
                   {"..................", "..................", "..............BBB.",
                    "..........BBBB....", ".......LBB........", "........L.........",
                    "..SSSSSSSSSSSSSSS.", ".................."}},
        FigureCase{"BodyRaised20Degrees",
                   {.bodyAngle = 20},
                   gfx::kFlightPose,
                   40,
                   25,
                   {"..................", "...............BB.", "............BBB...",
                    "..........BB......", ".......LBB........", "........L.........",
                    "..SSSSSSSSSSSSSSS.", ".................."}},
        // 1 x 2.5 and 1 x -0.5 round away from zero to 3 and -1.
        FigureCase{"HipRoundsHalfAwayFromZero",
                   {.posX = 2.5, .posY = -0.5, .pixelScale = 1},
                   gfx::kFlightPose,
                   43,
                   24,
                   kFlightFlat},
        FigureCase{"HipFollowsTheEdgeOffsets",
                   {.posX = 10, .posY = 5, .pixelScale = 3, .edgeOffsetX = 100, .edgeOffsetY = -50},
                   gfx::kFlightPose,
                   170,
                   90,
                   kFlightFlat}),
    [](const auto& info) { return info.param.name; });

// On the 40 degree slope the skis run from (X - 7, Y - 1) down to (X + 3, Y + 7), which is why
// that picture needs all twelve rows of the window and the others only eight.
INSTANTIATE_TEST_SUITE_P(
    RunOutPose, JumperFigure,
    testing::Values(FigureCase{"LevelSlope",
                               {},
                               gfx::kRunOutPose,
                               40,
                               25,
                               {"..................", "..................", "..................",
                                "..................", "..................", "........LLLBBBBBB.",
                                "..SSSSSSSSSSSSSSS.", ".................."}},
                    FigureCase{"SkisAlongA40DegreeSlope",
                               {.slopeAngle = 40},
                               gfx::kRunOutPose,
                               40,
                               25,
                               {"..................", "..................", "..................",
                                ".S................", "..S...............", "...SS...LBBBBBBBB.",
                                ".....S...L........", "......S...........", ".......S..........",
                                "........SS........", "..........S.......", "...........S......"}}),
    [](const auto& info) { return info.param.name; });

// The cases sit in pairs on either side of each limit. For example, 5 gives 50 tenths and is still
// the first step, while 5.06 gives 50.6, rounds to 51 and is the second. Moving a limit or
// changing the rounding to truncation makes one of a pair fail.
INSTANTIATE_TEST_SUITE_P(
    CrouchPose, JumperFigure,
    testing::Values(
        FigureCase{"Upright", Crouch(0), gfx::kCrouchPose, 40, 25, kCrouchUpright},
        FigureCase{"StillUpright", Crouch(0.04), gfx::kCrouchPose, 40, 25, kCrouchUpright},
        // 10 x 0.05 is a half: away from zero it is 1, the first step.
        FigureCase{"HalfTenthRoundsUp", Crouch(0.05), gfx::kCrouchPose, 40, 25, kCrouchFirstStep},
        FigureCase{"FirstStepBegins", Crouch(0.06), gfx::kCrouchPose, 40, 25, kCrouchFirstStep},
        FigureCase{"FirstStepEnds", Crouch(5), gfx::kCrouchPose, 40, 25, kCrouchFirstStep},
        FigureCase{"SecondStepBegins", Crouch(5.06), gfx::kCrouchPose, 40, 25, kCrouchSecondStep},
        FigureCase{"SecondStepEnds", Crouch(10), gfx::kCrouchPose, 40, 25, kCrouchSecondStep},
        FigureCase{"ThirdStepBegins", Crouch(10.06), gfx::kCrouchPose, 40, 25, kCrouchThirdStep},
        FigureCase{"ThirdStepEnds", Crouch(15), gfx::kCrouchPose, 40, 25, kCrouchThirdStep},
        FigureCase{"LastStepBegins", Crouch(15.06), gfx::kCrouchPose, 40, 25, kCrouchLastStep},
        FigureCase{"LastStepEnds", Crouch(30), gfx::kCrouchPose, 40, 25, kCrouchLastStep},
        FigureCase{"PastTheLastStepNoBody", Crouch(30.1), gfx::kCrouchPose, 40, 25, kCrouchNoBody},
        FigureCase{"BelowZeroNoBody", Crouch(-0.1), gfx::kCrouchPose, 40, 25, kCrouchNoBody}),
    [](const auto& info) { return info.param.name; });

}  // namespace
