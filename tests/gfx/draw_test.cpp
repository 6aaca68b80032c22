// SPDX-License-Identifier: GPL-2.0-or-later
// The drawing unit checked on the frame buffer byte by byte: boxes, brushes, clipped and
// wrapping lines, polar lines with their truncated end points, and the trigonometric tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "gfx/draw.h"
#include "pc/vga.h"

namespace {

namespace vga = pc::vga;

// Checks drawing by its effect on the whole frame buffer window rather than by watching calls. A
// case pairs one drawing call with the pixels it should leave; the shared test body clears the
// window, runs the call and compares two sets of byte offsets, so a stray byte anywhere, displayed
// or hidden, fails the case. Sets carry no order or repetition, so neither the order of writes nor
// overdrawing is tested. The last test compares the trigonometric tables with the maths library
// and does not touch the window.
constexpr uint8_t kInk = 9;

// Row 204 is only partly inside the window: it starts at offset 65280 and the window's last byte
// is 65535, so only its columns 0 to 255 exist.
struct Pixel {
  int x, y;  // y may reach the undisplayed rows 200..204
};

// Does no wrapping of its own, so an expected pixel has to be given by its final place in the
// window. Offset 320, for instance, is written {0, 1}.
uint32_t OffsetOf(Pixel p) { return static_cast<uint32_t>(p.y * 320 + p.x); }

// Clears the hidden rows too, because the comparison reads them as well.
void ClearWindow() { std::memset(vga::FrameBuffer(), 0, vga::kFrameBufferSize); }

// Colour 0 counts as untouched, so a drawing call that wrote 0 would go unnoticed.
std::set<uint32_t> InkedOffsets() {
  std::set<uint32_t> inked;
  const uint8_t* frame = vga::FrameBuffer();
  for (uint32_t i = 0; i < vga::kFrameBufferSize; ++i) {
    if (frame[i] != 0) {
      // A wrong colour is reported without stopping the scan, and its offset still goes into the
      // set, so the position comparison stays meaningful.
      EXPECT_EQ(frame[i], kInk) << "offset " << i;
      inked.insert(i);
    }
  }
  return inked;
}

// Pixels listed twice collapse into one offset, so joined shapes may overlap.
std::set<uint32_t> OffsetsOf(const std::vector<Pixel>& pixels) {
  std::set<uint32_t> offsets;
  for (Pixel p : pixels) offsets.insert(OffsetOf(p));
  return offsets;
}

// Both corners are included: Rectangle(5, 5, 10, 10) gives 36 pixels. Corners must be in ascending
// order, otherwise the loops never run and the list is empty.
std::vector<Pixel> Rectangle(int x1, int y1, int x2, int y2) {
  std::vector<Pixel> pixels;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) pixels.push_back({x, y});
  return pixels;
}

// Both ends count, so Row(160, 170, 100) is 11 pixels, which is what a line of length 10 covers.
std::vector<Pixel> Row(int x1, int x2, int y) { return Rectangle(x1, y, x2, y); }
std::vector<Pixel> Column(int x, int y1, int y2) { return Rectangle(x, y1, x, y2); }

// An empty expected list is a real check: it says the call must leave the window blank.
struct DrawCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores, and must
  // be unique within its suite.
  std::string name;
  // Stored while the cases are being built but run only inside the test body, after the window has
  // been cleared.
  std::function<void()> draw;
  std::vector<Pixel> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DrawCase. Without it a case would be printed as raw bytes.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class DrawingUnit : public testing::TestWithParam<DrawCase> {};

// Every suite instantiated on DrawingUnit runs through this one body.
TEST_P(DrawingUnit, WritesExactlyTheExpectedBytes) {
  // The frame buffer is shared by the cases, so ink left by an earlier one would count against
  // this one.
  ClearWindow();
  GetParam().draw();
  EXPECT_EQ(InkedOffsets(), OffsetsOf(GetParam().expected));
}

using gfx::FillBox;
using gfx::PlotPixel;
using gfx::PolarLine;
using gfx::StampBrush;
using gfx::ThickLine;

// Single pixels show the offset arithmetic on its own: y * 320 + x, kept to 16 bits. For (10, 205)
// that is 65610, less 65536 leaves 74, which is column 74 of row 0. For (-1, 0) it becomes 65535,
// column 255 of row 204.
INSTANTIATE_TEST_SUITE_P(
    Pixels, DrawingUnit,
    testing::Values(
        DrawCase{"PastTheRightEdgeIsTheNextRow", [] { PlotPixel(320, 0, kInk); }, {{0, 1}}},
        DrawCase{"Row200IsTheFirstHiddenByte", [] { PlotPixel(0, 200, kInk); }, {{0, 200}}},
        DrawCase{"LeftOfTheTopCornerIsTheLastByte",
                 [] { PlotPixel(-1, 0, kInk); },
                 {{65535 - 204 * 320, 204}}},
        DrawCase{"FarBelowWrapsToTheTop", [] { PlotPixel(10, 205, kInk); }, {{74, 0}}}),
    [](const auto& info) { return info.param.name; });

// Boxes include both corners, given in either order, and unlike single pixels they are cut at the
// screen's edge instead of wrapping. A far corner of (400, 300) becomes (319, 199), so the box
// from (300, 190) keeps 20 by 10 pixels.
INSTANTIATE_TEST_SUITE_P(
    Boxes, DrawingUnit,
    testing::Values(
        DrawCase{"CornersReversed", [] { FillBox(10, 10, 5, 5, kInk); }, Rectangle(5, 5, 10, 10)},
        DrawCase{"CornersInOrder", [] { FillBox(5, 5, 10, 10, kInk); }, Rectangle(5, 5, 10, 10)},
        DrawCase{"MixedCorners", [] { FillBox(10, 5, 5, 10, kInk); }, Rectangle(5, 5, 10, 10)},
        DrawCase{"FarCornerClamped", [] { FillBox(300, 190, 400, 300, kInk); },
                 Rectangle(300, 190, 319, 199)},
        DrawCase{"WholeScreen", [] { FillBox(0, 0, 319, 199, kInk); }, Rectangle(0, 0, 319, 199)},
        DrawCase{"EqualCornersOnePixel", [] { FillBox(7, 8, 7, 8, kInk); }, {{7, 8}}},
        DrawCase{"OddWidthGetsItsLastPixel", [] { FillBox(0, 3, 4, 4, kInk); },
                 Rectangle(0, 3, 4, 4)},
        // The near corner beyond the clamped far corner is the callers' fault: nothing drawn.
        DrawCase{"NearCornerOffScreen", [] { FillBox(330, 10, 340, 20, kInk); }, {}}),
    [](const auto& info) { return info.param.name; });

// Takes the first list by value, so it can be extended without changing the caller's.
std::vector<Pixel> Join(std::vector<Pixel> a, const std::vector<Pixel>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A brush is a square whose top left byte is the given offset, and each of its bytes wraps
// separately. Size 2 at 65535 covers 65535, 0, 319 and 320. A thick line stamps that square at
// each of its points, so size 2 along x = 10 to 12 reaches x = 13 and one row below.
INSTANTIATE_TEST_SUITE_P(
    Brush, DrawingUnit,
    testing::Values(DrawCase{"StampsWrapOntoTheNextRow",
                             [] { StampBrush(50 * 320 + 319, 3, kInk); },
                             Join(Column(319, 50, 52), Rectangle(0, 51, 1, 53))},
                    DrawCase{"StampsWrapRoundTheWindow",
                             [] { StampBrush(65535, 2, kInk); },
                             {{65535 - 204 * 320, 204}, {0, 0}, {319, 0}, {0, 1}}},
                    DrawCase{"EqualEndsStampOnce", [] { ThickLine(20, 30, 20, 30, 3, kInk); },
                             Rectangle(20, 30, 22, 32)},
                    DrawCase{"ThickLineReachesSizeMinusOneRightAndBelow",
                             [] { ThickLine(10, 10, 12, 10, 2, kInk); },
                             Rectangle(10, 10, 13, 11)}),
    [](const auto& info) { return info.param.name; });

// The right and bottom edges clip, while the left and top wrap. A clipped end is recomputed with
// the fraction dropped, and the line is then stepped to that new end: from (300, 100) to (340,
// 120), column 319 gives 19 * 20 / 40 = 9, so the end is (319, 109). Column 301 therefore stays on
// row 100, where the unclipped slope would have been a tie and moved it to 101. Rising from below,
// the offset is taken from the upper end: 110 - 9 * 10 / 20 = 106. On the left, (-2, 10) is offset
// 3198, column 318 of row 9.
INSTANTIATE_TEST_SUITE_P(
    Lines, DrawingUnit,
    testing::Values(
        DrawCase{"BothOnColumn0", [] { ThickLine(0, 0, 0, 150, 1, kInk); }, {}},
        DrawCase{"BothOnRow0", [] { ThickLine(5, 0, 100, 0, 1, kInk); }, {}},
        DrawCase{"BothRightOfTheScreen", [] { ThickLine(320, 5, 400, 50, 1, kInk); }, {}},
        DrawCase{"BothBelowTheScreen", [] { ThickLine(5, 200, 50, 250, 1, kInk); }, {}},
        DrawCase{"TiesStepTheMinorAxis",
                 [] { ThickLine(10, 10, 14, 12, 1, kInk); },
                 {{10, 10}, {11, 11}, {12, 11}, {13, 12}, {14, 12}}},
        DrawCase{"EndsExchanged",
                 [] { ThickLine(14, 12, 10, 10, 1, kInk); },
                 {{10, 10}, {11, 11}, {12, 11}, {13, 12}, {14, 12}}},
        DrawCase{"SteepUpwards",
                 [] { ThickLine(10, 20, 12, 16, 1, kInk); },
                 {{10, 20}, {11, 19}, {11, 18}, {12, 17}, {12, 16}}},
        DrawCase{
            "ClippedAtTheRightEdge",
            [] { ThickLine(300, 100, 340, 120, 1, kInk); },
            {{300, 100}, {301, 100}, {302, 101}, {303, 101}, {304, 102}, {305, 102}, {306, 103},
             {307, 103}, {308, 104}, {309, 104}, {310, 105}, {311, 105}, {312, 106}, {313, 106},
             {314, 107}, {315, 107}, {316, 108}, {317, 108}, {318, 109}, {319, 109}}},
        DrawCase{"ClippedAtTheRightEdgeRising",
                 [] { ThickLine(310, 50, 330, 40, 1, kInk); },
                 {{310, 50},
                  {311, 50},
                  {312, 49},
                  {313, 49},
                  {314, 48},
                  {315, 48},
                  {316, 47},
                  {317, 47},
                  {318, 46},
                  {319, 46}}},
        DrawCase{"ClippedAtTheBottomFalling",
                 [] { ThickLine(100, 190, 110, 210, 1, kInk); },
                 {{100, 190},
                  {100, 191},
                  {101, 192},
                  {101, 193},
                  {102, 194},
                  {102, 195},
                  {103, 196},
                  {103, 197},
                  {104, 198},
                  {104, 199}}},
        DrawCase{"ClippedAtTheBottomRising",
                 [] { ThickLine(100, 210, 110, 190, 1, kInk); },
                 {{106, 199},
                  {106, 198},
                  {107, 197},
                  {107, 196},
                  {108, 195},
                  {108, 194},
                  {109, 193},
                  {109, 192},
                  {110, 191},
                  {110, 190}}},
        // Below the screen once clipped on the right: the bottom clip has nothing to divide.
        DrawCase{"BelowAfterTheRightClip", [] { ThickLine(310, 250, 1000, 0, 1, kInk); }, {}},
        DrawCase{"FlatBelowAfterTheRightClip", [] { ThickLine(315, 250, 30000, 0, 1, kInk); }, {}},
        // The right clip's product is a 16-bit one: 33087 * 65535 keeps 32449, so q = 32449
        // div 33168 = 0 and the clipped end stays at row 32767, below the screen.
        DrawCase{"RightClipProductKeepsSixteenBits",
                 [] { ThickLine(-32768, 32767, 400, -32768, 1, kInk); },
                 {}},
        DrawCase{"LeftOfColumn0WrapsToThePreviousRow",
                 [] { ThickLine(-2, 10, 2, 10, 1, kInk); },
                 {{318, 9}, {319, 9}, {0, 10}, {1, 10}, {2, 10}}},
        DrawCase{"AboveRow0WrapsToTheHiddenBytes",
                 [] { ThickLine(10, -1, 10, 3, 1, kInk); },
                 {{266, 203}, {10, 0}, {10, 1}, {10, 2}, {10, 3}}},
        DrawCase{"AboveAndLeftWrapsTwice",
                 [] { ThickLine(-5, 5, 3, -3, 1, kInk); },
                 {{0, 0},
                  {319, 0},
                  {318, 1},
                  {317, 2},
                  {316, 3},
                  {315, 4},
                  {259, 201},
                  {258, 202},
                  {257, 203}}}),
    [](const auto& info) { return info.param.name; });

// Angles are in degrees and grow clockwise on the screen, since rows count downwards. Whole turns
// drop out: 3690 is ten turns and 90. End points lose their fraction towards zero: length 10 at
// 135 degrees gives -7.07 across, so the line ends at column 153, where rounding down would give
// 152. Length 9 at 30 degrees gives 7.79 and 4.5, ending at (167, 104).
INSTANTIATE_TEST_SUITE_P(
    Polar, DrawingUnit,
    testing::Values(
        DrawCase{"Right", [] { PolarLine(160, 100, 10, 0, 1, kInk); }, Row(160, 170, 100)},
        DrawCase{"Down", [] { PolarLine(160, 100, 10, 90, 1, kInk); }, Column(160, 100, 110)},
        DrawCase{"FullTurnIsRight", [] { PolarLine(160, 100, 10, 360, 1, kInk); },
                 Row(160, 170, 100)},
        DrawCase{"FullTurnAndAQuarterIsDown", [] { PolarLine(160, 100, 10, 450, 1, kInk); },
                 Column(160, 100, 110)},
        DrawCase{"ManyTurns", [] { PolarLine(160, 100, 10, 3690, 1, kInk); },
                 Column(160, 100, 110)},
        DrawCase{"DownLeftTruncatesTowardZero",
                 [] { PolarLine(160, 100, 10, 135, 1, kInk); },
                 {{160, 100},
                  {159, 101},
                  {158, 102},
                  {157, 103},
                  {156, 104},
                  {155, 105},
                  {154, 106},
                  {153, 107}}},
        DrawCase{"DownRightTruncates",
                 [] { PolarLine(160, 100, 10, 45, 1, kInk); },
                 {{160, 100},
                  {161, 101},
                  {162, 102},
                  {163, 103},
                  {164, 104},
                  {165, 105},
                  {166, 106},
                  {167, 107}}},
        DrawCase{"HalfAPixelIsCutOff",
                 [] { PolarLine(160, 100, 9, 30, 1, kInk); },
                 {{160, 100},
                  {161, 101},
                  {162, 101},
                  {163, 102},
                  {164, 102},
                  {165, 103},
                  {166, 103},
                  {167, 104}}},
        // A negative angle turns back as far as a positive one turns on.
        DrawCase{"NegativeAngleIsTheSameDirection", [] { PolarLine(160, 100, 10, -90, 1, kInk); },
                 Column(160, 90, 100)}),
    [](const auto& info) { return info.param.name; });

// The tables hold one entry a degree from 0 to 359, scaled by 10000.
TEST(TrigonometricTables, AreRoundedTenThousandths) {
  for (int d = 0; d < 360; ++d) {
    double radians = d * std::numbers::pi / 180;
    EXPECT_EQ(gfx::CosTable[d], std::lround(std::cos(radians) * 10000)) << d;
    EXPECT_EQ(gfx::SinTable[d], std::lround(std::sin(radians) * 10000)) << d;
  }
  // Fixed values that do not depend on the maths library: cos 45 is 7071.07 before rounding, and
  // 270 degrees shows that negative entries keep their sign.
  EXPECT_EQ(gfx::CosTable[0], 10000);
  EXPECT_EQ(gfx::CosTable[90], 0);
  EXPECT_EQ(gfx::CosTable[45], 7071);
  EXPECT_EQ(gfx::SinTable[270], -10000);
}

}  // namespace
