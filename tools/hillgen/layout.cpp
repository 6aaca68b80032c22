// SPDX-License-Identifier: GPL-2.0-or-later
// Builds a hill's layout from its parameters and marks the space the game needs kept as sky.
#include "layout.h"

#include <algorithm>
#include <cmath>

namespace hillgen {
namespace {

// The figure reaches 9 pixels above and 14 to the right of its hip, three rows above the
// foot point and six columns right of it; a margin keeps scenery from touching it.
constexpr int kFigureAbove = 15, kFigureLeft = 3, kFigureRight = 18;
// How far the run-out's settling can sink the foot into the snow.
constexpr int kRunOutSinking = 3;

void KeepFrameClear(const HillLayout& layout, const Frame& frame, Canvas& canvas) {
  for (int x = frame.footX - kFigureLeft; x <= frame.footX + kFigureRight; ++x) {
    if (x < 0 || x >= kWidth) continue;
    int bottom = x > layout.EdgeX() ? layout.Surface(x) - 1 : frame.footY;
    for (int y = frame.footY - kFigureAbove; y <= bottom; ++y) canvas.KeepClear(x, y);
  }
}

}  // namespace

int HillLayout::SnowBottom(int x) const {
  double widening = std::max(0.0, x - (KLineMiddle(*hill).x - 30)) * 0.7;
  return std::min(kHeight - 1, Surface(x) + snowDepth + static_cast<int>(widening));
}

HillLayout MakeLayout(const HillParams& hill, const ProfileStyle& style) {
  HillLayout layout;
  layout.hill = &hill;
  layout.profile = ShapeProfile(hill, style);
  for (const FlightPlan& plan : PlayableFlights()) {
    Flight flight = Fly(hill, plan, [&](int x, int y) { return layout.IsGround(x, y); });
    if (flight.landed)
      layout.deepestLanding =
          std::max(layout.deepestLanding,
                   flight.frames.back().footY - layout.Surface(flight.frames.back().footX));
    layout.flights.push_back(std::move(flight));
  }
  layout.snowDepth = std::max(22, layout.deepestLanding + kRunOutSinking + 6);
  return layout;
}

void KeepFlightSpaceClear(const HillLayout& layout, Canvas& canvas) {
  for (const Flight& flight : layout.flights)
    for (const Frame& frame : flight.frames) KeepFrameClear(layout, frame, canvas);
  // The run-out: the figure slides with its foot on (or just under) the surface.
  for (int x = layout.EdgeX() + 1; x < kWidth; ++x)
    KeepFrameClear(layout, Frame{0, 0, x, layout.Surface(x)}, canvas);
  // A figure partly left of the screen is drawn one row up at the right edge.
  for (int x = kWidth - 20; x < kWidth; ++x)
    for (int y = layout.FootRow() - kFigureAbove - 4; y <= layout.FootRow(); ++y)
      canvas.KeepClear(x, y);
}

void PaintSlope(const HillLayout& layout, Canvas& canvas) {
  std::array<int, kWidth> outline{};
  for (int x = 0; x < kWidth; ++x)
    outline[x] = x > layout.EdgeX() ? layout.Surface(x) : layout.FootRow();
  canvas.SetOutline(outline);
  for (int x = layout.EdgeX() + 1; x < kWidth; ++x)
    for (int y = layout.Surface(x); y <= layout.SnowBottom(x); ++y) {
      canvas.Paint(x, y, kSnow);
      canvas.Lock(x, y);
    }
}

}  // namespace hillgen
