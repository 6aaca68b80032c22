// SPDX-License-Identifier: GPL-2.0-or-later
// The jump's screen geometry: metres to pixels from the take-off edge, the ground colours and
// the slope under the foot, read from the hill picture itself.
#include "jump/screen_geometry.h"

#include <algorithm>
#include <numbers>

#include "pc/graph.h"
#include "pc/real_math.h"
#include "pc/vga.h"
#include "state/screen_writing.h"

namespace jump {

namespace {

constexpr int kBottomRow = pc::vga::kScreenHeight - 1;
constexpr long kLastSlopeColumn = 310;  // further right the slope is taken as level

// Rows from `row` down to the first non-zero pixel of the column; 0 when the column has no
// ground down to the bottom row. Rows above the screen hold no ground.
int DropToGround(long column, long row) {
  for (long i = std::max(1L, -row); row + i <= kBottomRow; ++i) {
    if (pc::graph::GetPixel(static_cast<int>(column), static_cast<int>(row + i)) != 0) {
      return static_cast<int>(i);
    }
  }
  return 0;
}

}  // namespace

ScreenPoint FootPoint(const JumpState& s) {
  return {s.edgeOffsetX + shell::RoundHalfAway(kPixelsPerMetre * s.posX) + 34,
          shell::RoundHalfAway(kPixelsPerMetre * s.posY) + 28 - s.edgeOffsetY};
}

ScreenPoint HipPoint(const JumpState& s) {
  return {s.edgeOffsetX + shell::RoundHalfAway(kPixelsPerMetre * s.posX) + 40,
          shell::RoundHalfAway(kPixelsPerMetre * s.posY) + 25 - s.edgeOffsetY};
}

bool IsGround(int colour) { return colour == kSlopeColour || colour == kKLineColour; }

double SlopeValue(int run, int drop) {
  return 1 / pc::runtime::ArcTan(std::numbers::pi * (static_cast<double>(run) / drop) / 180);
}

void MeasureSlope() {
  const ScreenPoint foot = FootPoint(state);
  double best = 90;
  for (int j = 4; j <= 12; ++j) {
    const int drop = DropToGround(foot.x - 1 + j, foot.y);
    if (drop > 0) best = std::min(best, SlopeValue(j, drop));
  }
  state.slopeAngle = foot.x > kLastSlopeColumn ? 0 : best;
}

}  // namespace jump
