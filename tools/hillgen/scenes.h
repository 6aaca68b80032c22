// The fifteen hill pictures: each city's slope shape, tower and scenery.
#pragma once
#include "canvas.h"
#include "layout.h"
#include "profile.h"
#include "scenery.h"

namespace hillgen {

struct Scene {
  const HillLayout& layout;
  Canvas& canvas;
  Random random;
};

ProfileStyle SlopeStyle(int hill);
// Paints hill `hill`'s scenery (hillside, tower, city, spectators) around the locked slope.
void PaintScenery(int hill, Scene& scene);

}  // namespace hillgen
