// SPDX-License-Identifier: GPL-2.0-or-later
// The fifteen hill pictures: each city's slope shape, tower and scenery.
#pragma once
#include <cstdint>
#include <vector>

#include "canvas.h"
#include "layout.h"
#include "profile.h"
#include "scenery.h"

namespace hillgen {

struct Scene {
  const HillLayout& layout;
  Canvas& canvas;
  Random random;

  uint8_t Colour(int r, int g, int b) {
    return canvas.Colour(
        {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)});
  }
  int EdgeX() const { return layout.EdgeX(); }
  int FootRow() const { return layout.FootRow(); }
};

// The spectators' end of a picture: two ranks of spectators with flags from row `top`, and
// advertising boards in front of them, from column `left` to where the snow comes down.
struct Stand {
  std::vector<uint8_t> coats;
  uint8_t face, pole;
  FlagPattern flag;
  std::vector<uint8_t> flagColours;
  std::vector<uint8_t> boards;
  uint8_t letters;
  int top = 188, left = 3;
};
void PaintStand(Scene& s, const Stand& stand);

// Stars, and the moon in the free sky nearest to (moonX, moonY).
void NightSky(Scene& s, int stars, uint8_t starColour, int moonX, int moonY, int radius,
              uint8_t moon);

ProfileStyle SlopeStyle(int hill);
// Paints hill `hill`'s scenery (hillside, tower, city, spectators) around the locked slope.
void PaintScenery(int hill, Scene& scene);

// One painter per city (scenes_*.cpp), in hill order.
void PaintHelsinki(Scene& s);
void PaintFrankfurt(Scene& s);
void PaintMonaco(Scene& s);
void PaintCasablanca(Scene& s);
void PaintNairobi(Scene& s);
void PaintCapeTown(Scene& s);
void PaintSaoPaolo(Scene& s);
void PaintCaracas(Scene& s);
void PaintKingston(Scene& s);
void PaintSeattle(Scene& s);
void PaintTokio(Scene& s);
void PaintBangkok(Scene& s);
void PaintSydney(Scene& s);
void PaintTelAviv(Scene& s);
void PaintMoscow(Scene& s);

}  // namespace hillgen
