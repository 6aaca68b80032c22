// SPDX-License-Identifier: GPL-2.0-or-later
// The landing hill's surface: a knoll below the take-off edge, the steep part through the
// K-point, the transition and the out-run, as one depth per screen column.
#pragma once
#include <array>

#include "hill_table.h"

namespace hillgen {

// How one hill's profile is shaped; the steep slope and where the transition begins are
// solved so that the surface crosses the K-point line and the out-run lies at `outrunRow`.
struct ProfileStyle {
  double knollDrop = 5;          // pixels from the in-run deck down to the top of the knoll
  double knollAngle = 16;        // degrees, the slope just below the edge
  double knollShare = 0.32;      // share of the way to the K-point over which the knoll bends
  double transitionLength = 70;  // columns over which the slope flattens into the out-run
  double outrunAngle = 2;        // degrees, the out-run's fall towards the right edge
  double outrunRow = 184;        // where the transition should end
  double lowestRow = 187;        // the out-run never sinks below this row
};

struct Profile {
  std::array<double, 320> depth{};  // surface row (real) per column, valid from firstColumn
  int firstColumn = 0;              // the column right of the take-off edge
  double steepSlope = 0;            // drop per column of the steep part

  // The surface pixel of column x: the first ground pixel below the sky.
  int Row(int x) const;
};

// Where the jumper's foot is when a landing on the K-point line's middle would be measured.
struct KPoint {
  double x, y;
};
KPoint KLineMiddle(const HillParams& hill);

Profile ShapeProfile(const HillParams& hill, const ProfileStyle& style);

}  // namespace hillgen
