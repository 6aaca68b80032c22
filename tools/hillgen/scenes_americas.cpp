// SPDX-License-Identifier: GPL-2.0-or-later
// Sao Paolo, Caracas, Kingston and Seattle.
#include <algorithm>

#include "scenes.h"

namespace hillgen {
namespace {

// Paints four city pictures from the sky forward, ending each with the in-run tower and the
// spectators' stand. Two of the hills are wooded slopes with houses whose feet are measured from
// the snow's underside, so they follow the slope when its shape changes; city landmarks stand on
// fixed rows instead. Variation comes partly from the scene's random generator, where the order of
// calls matters, and partly from remainders of a loop counter, which leave that generator
// untouched.
constexpr FlagPattern kBrazil{"00001000", "00111100", "01122110",
                              "01122110", "00111100", "00001000"};
constexpr FlagPattern kVenezuela{"00000000", "00000000", "11111111",
                                 "11111111", "22222222", "22222222"};
constexpr FlagPattern kJamaica{"10000001", "01000010", "00211200",
                               "00211200", "01000010", "10000001"};
constexpr FlagPattern kStripes{"01010101", "10101010", "01010101",
                               "22220000", "22220000", "22220000"};

// The Copan building's long wave of floors.
void Copan(Scene& s, int x, int baseY) {
  auto& cv = s.canvas;
  uint8_t wall = s.Colour(40, 40, 44), line = s.Colour(26, 26, 32);
  for (int i = 0; i < 36; ++i) {
    // A parabola makes the roof highest in the middle, as rows count downward: column 18 starts 44
    // rows above the foot, while column 0 loses 324 / 40 = 8 rows and starts 36 above it.
    int top = baseY - 44 + (i - 18) * (i - 18) / 40;
    cv.VLine(x + i, top, baseY, wall);
  }
  for (int y = baseY - 42; y < baseY; y += 3) cv.HLine(x, x + 35, y, line);
}

// The Banespa tower: stepped shoulders and a mast.
void SteppedTower(Scene& s, int cx, int baseY, uint8_t wall, uint8_t lit) {
  auto& cv = s.canvas;
  Building(cx - 8, baseY - 60, cx + 8, baseY, wall, lit, 4, cv);
  Building(cx - 5, baseY - 72, cx + 5, baseY - 60, wall, lit, 4, cv);
  // A window step of 0 leaves this block unlit, so the window colour passed with it has no effect.
  Building(cx - 3, baseY - 80, cx + 3, baseY - 72, wall, 0, 0, cv);
  cv.VLine(cx, baseY - 92, baseY - 80, wall);
}

// The barrio: little houses of brick and paint packed over the lower hillside, thinning out
// towards the wood above.
void Ranchos(Scene& s, int x1, int x2, int baseY, const std::vector<uint8_t>& walls) {
  auto& cv = s.canvas;
  for (int x = x1; x < x2; x += 4) {
    // The snow's underside is asked for only to the right of the take-off edge, even if x1 lies
    // left of it. The highest houses then stay 24 to 32 rows below the snow, a margin drawn anew
    // for each column.
    int top = s.layout.SnowBottom(std::max(x, s.EdgeX() + 1)) + 24 + s.random.Between(0, 8);
    for (int y = baseY - 3; y > top; y -= 3) {
      // The chance of a gap grows with height. With baseY 184 and top 144 the draw is 0 to 39: at
      // row 181 the limit is 43, so no house is skipped, but at row 148 it is 10 and 29 draws in
      // 40 leave a gap. The loop condition keeps baseY - top above 3, so Below never gets zero
      // here.
      if (s.random.Below(baseY - top) > (y - top) + 6) continue;  // sparser up the hill
      // Columns are 4 apart, so a house 3 wide leaves a gap and one 5 wide reaches into the next
      // column. The walls list must not be empty, since its size is the divisor in the next draw.
      int w = s.random.Between(3, 5);
      cv.FillRect(x, y, x + w - 1, y + 2, walls[s.random.Below(static_cast<int>(walls.size()))]);
    }
  }
}

// A small house with a pitched roof.
void House(Scene& s, int x, int baseY, int width, uint8_t wall, uint8_t roof, uint8_t window) {
  auto& cv = s.canvas;
  cv.FillRect(x, baseY - 5, x + width, baseY, wall);
  // The eaves stick out beyond the walls on both sides, and the ridge is 4 rows above them.
  cv.Polygon({{x - 1, baseY - 5}, {x + width / 2, baseY - 9}, {x + width + 2, baseY - 5}}, roof);
  cv.Put(x + 2, baseY - 3, window);
}

// The two legs lean inward from 6 columns either side of the centre to 1, around a shaded core.
// The saucer narrows row by row from its lit lower rim, and the mast ends 64 rows above baseY.
void SpaceNeedle(Scene& s, int cx, int baseY) {
  auto& cv = s.canvas;
  uint8_t white = s.Colour(54, 56, 54), shade = s.Colour(34, 38, 36), halo = s.Colour(60, 50, 20);
  cv.Line(cx - 6, baseY, cx - 1, baseY - 50, white);
  cv.Line(cx + 6, baseY, cx + 1, baseY - 50, white);
  cv.Line(cx - 5, baseY - 18, cx + 5, baseY - 18, shade);
  cv.VLine(cx, baseY - 50, baseY, shade);
  cv.HLine(cx - 9, cx + 9, baseY - 52, halo);
  cv.HLine(cx - 8, cx + 8, baseY - 53, white);
  cv.HLine(cx - 6, cx + 6, baseY - 55, white);
  cv.HLine(cx - 7, cx + 7, baseY - 54, shade);
  cv.VLine(cx, baseY - 64, baseY - 56, white);
}

}  // namespace

// Sao Paolo: a dense sea of towers by night behind the trestle.
void PaintSaoPaolo(Scene& s) {
  auto& cv = s.canvas;
  uint8_t lit = s.Colour(60, 54, 30);
  NightSky(s, 40, s.Colour(40, 40, 52), 290, 150, 7, s.Colour(60, 60, 52));
  Skyline(48, 210, 184, 150, 112,
          {s.Colour(14, 14, 26), s.Colour(20, 20, 30), s.Colour(26, 24, 30)}, lit, s.random, cv);
  // Painted after the skyline on the same foot row, so that the landmarks stand in front. The mast
  // ends at row 184 - 92 = 92, above the highest block top asked for, 112.
  SteppedTower(s, 96, 184, s.Colour(32, 30, 36), lit);
  Copan(s, 120, 184);
  PaintViaduct(s.layout, s.Colour(20, 20, 30), s.Colour(28, 28, 40), 186, 32, cv);
  Ground(185, s.Colour(12, 12, 18), cv);
  PaintInrunAndTower(s.layout,
                     {s.Colour(50, 50, 54), s.Colour(28, 28, 36), s.Colour(34, 34, 44),
                      s.Colour(46, 46, 56), TowerStyle::kLattice, 26, 186},
                     cv);
  // The list ends at top, so the stand keeps the default left column 3; its boards start at row
  // 195.
  PaintStand(s, {{s.Colour(10, 40, 14), s.Colour(58, 52, 8), s.Colour(8, 12, 40), 15},
                 s.Colour(40, 28, 20),
                 7,
                 kBrazil,
                 {2, 14, 1},
                 {s.Colour(10, 40, 14), s.Colour(58, 52, 8)},
                 s.Colour(8, 12, 40),
                 187});
}

// Caracas: the green Avila, its hillside of little houses, the twin towers below.
void PaintCaracas(Scene& s) {
  auto& cv = s.canvas;
  NightSky(s, 50, s.Colour(50, 40, 50), 292, 150, 6, s.Colour(62, 56, 60));
  PaintWoodedHill(s.layout, s.Colour(10, 20, 10), s.Colour(6, 26, 8), s.Colour(14, 36, 12), 16,
                  s.random, cv);
  uint8_t brick = s.Colour(40, 18, 10);
  // Brick is listed twice, so it is picked about two times in seven and the other paints once
  // each.
  Ranchos(s, s.EdgeX() + 6, 180, 184,
          {brick, brick, s.Colour(48, 26, 14), s.Colour(34, 14, 10), s.Colour(56, 40, 16),
           s.Colour(20, 36, 50), s.Colour(56, 54, 44)});
  uint8_t concrete = s.Colour(34, 30, 36), lit = s.Colour(60, 52, 30);
  // The twin blocks go down to row 186, and the ground painted after them begins at 184, so their
  // feet are set into it.
  Building(100, 110, 112, 186, concrete, lit, 4, cv);
  Building(118, 110, 130, 186, concrete, lit, 4, cv);
  Ground(184, s.Colour(16, 12, 16), cv);
  PaintInrunAndTower(s.layout,
                     {s.Colour(52, 50, 52), s.Colour(30, 28, 30), s.Colour(44, 42, 44),
                      s.Colour(56, 54, 56), TowerStyle::kConcrete, 14, 199},
                     cv);
  PaintStand(s, {{s.Colour(58, 50, 8), s.Colour(8, 12, 42), s.Colour(46, 8, 8), 15},
                 s.Colour(40, 26, 18),
                 7,
                 kVenezuela,
                 {14, 1, 4},
                 {s.Colour(58, 50, 8), s.Colour(46, 8, 8)},
                 s.Colour(8, 12, 42),
                 187});
}

// Kingston by night: the Blue Mountains, houses among palms, the harbour.
void PaintKingston(Scene& s) {
  auto& cv = s.canvas;
  Stars(110, s.Colour(50, 50, 56), 160, s.random, cv);
  auto moon = FindSkySpot(cv, 290, 90, 9);
  FullMoon(moon[0], moon[1], 9, s.Colour(62, 62, 54), s.Colour(54, 54, 48), cv);
  PaintWoodedHill(s.layout, s.Colour(6, 10, 18), s.Colour(4, 14, 10), s.Colour(8, 22, 14), 12,
                  s.random, cv);
  const uint8_t walls[] = {s.Colour(56, 44, 20), s.Colour(50, 26, 30), s.Colour(30, 44, 50),
                           s.Colour(54, 54, 48)};
  // The step uses i before it is raised, so the gaps run 9, 12, 15, 18 and repeat. The foot rows
  // wander between 170 and 176, just above the water that starts at 177.
  for (int x = s.EdgeX() + 6, i = 0; x < 200; x += 9 + i % 4 * 3, ++i)
    House(s, x, 176 - (i * 5) % 7, 6 + i % 3, walls[i % 4], s.Colour(36, 12, 8),
          s.Colour(62, 58, 30));
  // The second group follows the snow's underside, 26 or 35 rows below it in turn. Its colours
  // start one further along the list than those of the houses by the water.
  for (int x = 70, i = 0; x < 200; x += 16 + i % 3 * 5, ++i)  // up the hillside
    House(s, x, s.layout.SnowBottom(x) + 26 + i % 2 * 9, 6, walls[(i + 1) % 4], s.Colour(36, 12, 8),
          s.Colour(62, 58, 30));
  Water(177, 186, s.Colour(2, 4, 12), s.Colour(40, 40, 36), s.random, cv);
  // The palms come after the water because their feet, at row 178, stand in its upper rows.
  for (int x = 40, i = 0; x < 200; x += 30, ++i)
    Palm(x, 178, 22 + i % 2 * 5, s.Colour(12, 8, 6), s.Colour(4, 24, 8), cv);
  Ground(186, s.Colour(16, 12, 8), cv);
  PaintInrunAndTower(s.layout,
                     {s.Colour(50, 48, 44), s.Colour(26, 22, 18), s.Colour(30, 22, 14),
                      s.Colour(44, 32, 20), TowerStyle::kTimber, 22, 199},
                     cv);
  // Neither top nor left is given, so the defaults 188 and 3 apply.
  PaintStand(s, {{s.Colour(6, 34, 8), s.Colour(58, 50, 8), 0, s.Colour(46, 8, 8)},
                 s.Colour(24, 14, 8),
                 7,
                 kJamaica,
                 {14, 2, 0},
                 {s.Colour(6, 34, 8), s.Colour(58, 50, 8)},
                 s.Colour(2, 2, 2)});
}

// Seattle, the Emerald City: a hill of tall evergreens, the Space Needle and the towers
// on the Sound at its foot, a ferry crossing.
void PaintSeattle(Scene& s) {
  auto& cv = s.canvas;
  Cloud(230, 80, 40, s.Colour(14, 34, 20), cv);
  Cloud(270, 150, 30, s.Colour(14, 34, 20), cv);
  auto birds = FindSkySpot(cv, 280, 110, 16);
  Birds(birds[0], birds[1], 4, s.Colour(2, 10, 4), s.random, cv);
  PaintWoodedHill(s.layout, s.Colour(4, 16, 8), s.Colour(2, 12, 6), s.Colour(8, 22, 12), 40,
                  s.random, cv);
  // Remainders scatter the trees without random draws: feet lie 34 to 45 rows below the snow and
  // heights run from 14 to 22. Tree 1, for example, stands 41 rows below and is 19 high.
  for (int x = s.EdgeX() + 4, i = 0; x < 210; x += 7, ++i)
    Conifer(x, s.layout.SnowBottom(x) + 34 + (i * 7) % 12, 14 + (i * 5) % 9,
            i % 2 ? s.Colour(4, 20, 10) : s.Colour(6, 26, 12), cv);
  Skyline(60, 190, 176, 166, 146, {s.Colour(20, 28, 26), s.Colour(26, 32, 30)},
          s.Colour(60, 56, 34), s.random, cv);
  // With its foot on row 176 the mast reaches row 112, clear of the skyline, whose highest block
  // top is asked for at 146.
  SpaceNeedle(s, 82, 176);
  Water(177, 186, s.Colour(4, 14, 16), s.Colour(30, 44, 36), s.random, cv);
  // The hull and the cabin above it come after the water, so that they float on it.
  cv.FillRect(140, 180, 162, 182, s.Colour(56, 56, 54));  // the ferry
  cv.FillRect(146, 177, 156, 179, s.Colour(44, 46, 46));
  Ground(187, s.Colour(8, 16, 8), cv);
  PaintInrunAndTower(s.layout,
                     {s.Colour(50, 52, 50), s.Colour(24, 26, 22), s.Colour(26, 22, 14),
                      s.Colour(40, 32, 20), TowerStyle::kTimber, 24, 199},
                     cv);
  PaintStand(s, {{s.Colour(6, 20, 44), s.Colour(10, 34, 16), s.Colour(46, 8, 8), 15},
                 s.Colour(46, 34, 26),
                 7,
                 kStripes,
                 {15, 4, 1},
                 {s.Colour(6, 20, 44), s.Colour(10, 34, 16)},
                 s.Colour(60, 60, 56)});
}

}  // namespace hillgen
