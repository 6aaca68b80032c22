// SPDX-License-Identifier: GPL-2.0-or-later
// Everything about one hill picture that follows from the game: the slope profile, how deep the
// snow must be to catch every landing, and the space the jumper can pass through.
#pragma once
#include <vector>

#include "canvas.h"
#include "flight.h"
#include "hill_table.h"
#include "profile.h"

namespace hillgen {

struct HillLayout {
  const HillParams* hill = nullptr;
  Profile profile;
  std::vector<Flight> flights;  // the playable flights, each up to its landing
  int snowDepth = 0;            // rows of snow under the surface that catch every landing
  int deepestLanding = 0;       // rows below the surface the deepest landing frame reaches

  int EdgeX() const { return hill->EdgeX(); }
  int FootRow() const { return hill->FootRow(); }
  int Surface(int x) const { return profile.Row(x); }
  // The last snow row of column x (the snow body reaches the bottom in the out-run).
  int SnowBottom(int x) const;
  bool IsGround(int x, int y) const { return x > EdgeX() && x < kWidth && y >= Surface(x); }
};

HillLayout MakeLayout(const HillParams& hill, const ProfileStyle& style);

// Marks the pixels the jumper or the game's slope probes can touch: the in-run, every playable
// flight and the run-out along the surface, and where a figure left of the screen wraps round.
void KeepFlightSpaceClear(const HillLayout& layout, Canvas& canvas);

// The slope: surface and snow body in the slope colour, locked against later scenery.
void PaintSlope(const HillLayout& layout, Canvas& canvas);

}  // namespace hillgen
