// SPDX-License-Identifier: GPL-2.0-or-later
// Painting one hill: the flight space kept clear, the slope, then the hill's scenery.
#include "paint.h"

#include "scenes.h"

namespace hillgen {

std::unique_ptr<PaintedHill> PaintHill(int index) {
  const HillParams& hill = kHills[index];
  auto painted = std::make_unique<PaintedHill>(
      PaintedHill{MakeLayout(hill, SlopeStyle(index)), Canvas(hill.sky)});
  KeepFlightSpaceClear(painted->layout, painted->canvas);
  PaintSlope(painted->layout, painted->canvas);
  Scene scene{painted->layout, painted->canvas, Random(static_cast<uint32_t>(index + 1))};
  PaintScenery(index, scene);
  painted->canvas.NumberColoursByUse();
  return painted;
}

}  // namespace hillgen
