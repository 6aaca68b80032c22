// SPDX-License-Identifier: GPL-2.0-or-later
// Casablanca, Nairobi and Cape Town.
#include <algorithm>

#include "scenes.h"

namespace hillgen {
namespace {

// Paints three city pictures, each layered on one canvas from the sky at the back to the
// spectators' stand in front. Rows count downward, so the landmark helpers take the row a thing
// stands on and subtract to climb. Birds, water, skylines and stands draw on one random generator
// in the scene, so adding or moving such a call can change the numbers that later ones get. A
// digit in a flag pattern is an index into the colour list given in the same stand.
constexpr FlagPattern kStarOnRed{"00000000", "00011000", "00111100",
                                 "00011000", "00100100", "00000000"};
// The digits run from 0 to 4, so the stand that flies this flag has to pass five colours.
constexpr FlagPattern kKenya{"00000000", "11111111", "22233222",
                             "22233222", "11111111", "44444444"};
constexpr FlagPattern kSouthAfrica{"11000000", "01122222", "00133333",
                                   "00133333", "01144444", "11000000"};

// The minaret of the great mosque: a square shaft with green bands and a lantern on top.
void Minaret(Scene& s, int cx, int top, int baseY) {
  auto& cv = s.canvas;
  uint8_t stone = s.Colour(52, 46, 38), green = s.Colour(10, 36, 26), gold = s.Colour(58, 48, 16);
  cv.FillRect(cx - 5, top, cx + 5, baseY, stone);
  // Bands start 6 rows below the top and repeat every 14, stopping short of the foot: with top 96
  // and baseY 178 they begin at rows 102, 116, 130, 144, 158 and 172.
  for (int y = top + 6; y < baseY - 4; y += 14) cv.FillRect(cx - 5, y, cx + 5, y + 2, green);
  cv.FillRect(cx - 3, top - 10, cx + 3, top - 1, stone);
  cv.FillRect(cx - 3, top - 6, cx + 3, top - 5, green);
  // The cap and the gold tip stack on the lantern, so the whole minaret reaches 21 rows above top;
  // callers looking for room must count that in.
  cv.Triangle(cx, top - 16, 3, top - 11, green);
  cv.VLine(cx, top - 21, top - 17, gold);
}

// The medina: white cubes climbing a slope, a dark door or window on some.
void Medina(Scene& s, int x1, int x2, int baseY, int rise) {
  auto& cv = s.canvas;
  uint8_t white = s.Colour(54, 50, 46), shade = s.Colour(40, 34, 32), hole = s.Colour(16, 10, 10);
  for (int x = x1, i = 0; x < x2; x += 7, ++i) {
    // The roof line climbs by rise from x1 to x2, and (i * 5) % 9 adds 0 to 8 rows of unevenness
    // without using the random generator. With x1 46, x2 120, baseY 178 and rise 30, the second
    // house (x 53) gets 178 - 6 - 2 - 5 = 165. The division is only reached when x1 is less than
    // x2.
    int top = baseY - 6 - (x - x1) * rise / (x2 - x1) - (i * 5) % 9;
    cv.FillRect(x, top, x + 6, baseY, i % 3 ? white : shade);
    if (i % 2) cv.FillRect(x + 2, top + 2, x + 3, top + 3, hole);
  }
}

// A one-colour silhouette: x is the left edge of the body and baseY the row of the hooves. The
// neck is two lines one column apart to give it thickness, and the head reaches column x + 18, 26
// rows up.
void Giraffe(Scene& s, int x, int baseY) {
  auto& cv = s.canvas;
  uint8_t body = s.Colour(14, 10, 4);
  cv.FillRect(x, baseY - 12, x + 9, baseY - 8, body);
  for (int lx : {x, x + 2, x + 7, x + 9}) cv.VLine(lx, baseY - 8, baseY, body);
  cv.Line(x + 9, baseY - 11, x + 14, baseY - 24, body);
  cv.Line(x + 10, baseY - 11, x + 15, baseY - 24, body);
  cv.FillRect(x + 14, baseY - 26, x + 18, baseY - 24, body);
}

// The conference centre's cylinder tower with its saucer roof, and the city around it.
void ConferenceTower(Scene& s, int cx, int baseY) {
  auto& cv = s.canvas;
  uint8_t wall = s.Colour(30, 22, 14), lit = s.Colour(58, 46, 20);
  Building(cx - 5, baseY - 56, cx + 5, baseY, wall, lit, 3, cv);
  // The saucer's wider row lies under the narrower one, and the cone closes it from 59 to 64 rows
  // above the foot.
  cv.HLine(cx - 9, cx + 9, baseY - 57, wall);
  cv.HLine(cx - 7, cx + 7, baseY - 58, wall);
  cv.Triangle(cx, baseY - 64, 5, baseY - 59, s.Colour(24, 18, 12));
}

// Table Mountain's flat top between Devil's Peak and Lion's Head, the city at its foot.
void TableMountain(Scene& s, int x1, int x2, int top, int baseY) {
  auto& cv = s.canvas;
  uint8_t rock = s.Colour(34, 18, 18), face = s.Colour(42, 26, 24), cloud = s.Colour(52, 40, 40);
  // The flat top runs from x1 + 10 to x2 - 10; past x2 the outline dips and rises again to a
  // second, lower peak. The feet spread well beyond the arguments: x1 50 and x2 170 cover columns
  // 20 to 230.
  cv.Polygon({{x1 - 30, baseY},
              {x1, top + 8},
              {x1 + 10, top},
              {x2 - 10, top},
              {x2, top + 10},
              {x2 + 14, top + 26},
              {x2 + 24, top + 16},
              {x2 + 34, top + 28},
              {x2 + 60, baseY}},
             rock);
  // Streaks down the rock face, with x % 7 varying their lower ends so that they don't stop in a
  // straight line.
  for (int x = x1 + 14; x < x2 - 10; x += 9) cv.VLine(x, top + 3, top + 20 + x % 7, face);
  cv.HLine(x1 + 8, x2 - 8, top - 1, cloud);  // the table cloth
  cv.HLine(x1 + 16, x2 - 20, top - 2, cloud);
}

}  // namespace

// Casablanca at dusk: the medina, the minaret by the Atlantic, palms on the promenade.
void PaintCasablanca(Scene& s) {
  auto& cv = s.canvas;
  // The search returns the asked-for place when it finds no free sky, so the sun is painted in any
  // case.
  auto sun = FindSkySpot(cv, 296, 150, 9);
  Sun(sun[0], sun[1], 9, s.Colour(62, 44, 20), s.Colour(42, 22, 14), cv);
  Cloud(250, 80, 30, s.Colour(30, 16, 16), cv);
  auto gulls = FindSkySpot(cv, 270, 136, 16);
  Birds(gulls[0], gulls[1], 5, s.Colour(10, 4, 4), s.random, cv);
  Medina(s, 46, 120, 178, 30);
  // FitUnderHill gives a left column for a width of 12, and adding 6 turns it into the centre the
  // minaret wants. Row 74 is just above the gold tip, which reaches 96 - 21 = 75.
  Minaret(s, FitUnderHill(s.layout, 12, 74, 130) + 6, 96, 178);
  Building(160, 160, 200, 178, s.Colour(50, 44, 36), s.Colour(12, 32, 24), 4, cv);
  // The lower rows are shared out: the town stands on row 178, water runs from 179 to 186 where
  // the piers stand, and the ground begins at 187.
  PaintViaduct(s.layout, s.Colour(44, 38, 34), s.Colour(50, 44, 40), 186, 38, cv);
  Water(179, 186, s.Colour(8, 10, 22), s.Colour(44, 30, 22), s.random, cv);
  for (int x = 20; x < 200; x += 38) Palm(x, 188, 20, s.Colour(20, 12, 8), s.Colour(8, 22, 10), cv);
  Ground(187, s.Colour(40, 32, 24), cv);
  PaintInrunAndTower(s.layout,
                     {s.Colour(58, 56, 52), s.Colour(40, 34, 30), s.Colour(54, 50, 46),
                      s.Colour(62, 60, 56), TowerStyle::kConcrete, 18, 186},
                     cv);
  PaintStand(s, {{s.Colour(50, 10, 10), s.Colour(54, 50, 46), s.Colour(10, 30, 20)},
                 s.Colour(40, 28, 20),
                 7,
                 kStarOnRed,
                 {4, 2},
                 {s.Colour(50, 10, 10), s.Colour(10, 30, 20)},
                 s.Colour(58, 56, 50),
                 188,
                 3});
}

// Nairobi by night: savanna grass under the snow, acacias, a giraffe, the city's tower.
void PaintNairobi(Scene& s) {
  auto& cv = s.canvas;
  // The steps of NightSky are written out here because that helper paints a Moon, while this sky
  // has a FullMoon with spots.
  Stars(90, s.Colour(46, 46, 40), 160, s.random, cv);
  auto moon = FindSkySpot(cv, 292, 96, 10);
  FullMoon(moon[0], moon[1], 10, s.Colour(62, 58, 42), s.Colour(54, 50, 36), cv);
  PaintWoodedHill(s.layout, s.Colour(20, 16, 6), s.Colour(12, 10, 4), s.Colour(26, 22, 8), 8,
                  s.random, cv);
  uint8_t tree = s.Colour(6, 6, 2);
  // Each tree's foot follows the snow's underside, 30 or 40 rows below it in turn, with heights of
  // 14, 17 and 20. Trunk and crown share a colour, which makes them silhouettes.
  for (int x = 70, i = 0; x < 200; x += 34, ++i)
    Acacia(x, s.layout.SnowBottom(x) + 30 + i % 2 * 10, 14 + i % 3 * 3, tree, tree, cv);
  // The hillside is measured at column 190, under the outstretched neck, and not at the giraffe's
  // left edge.
  Giraffe(s, 176, s.layout.SnowBottom(190) + 40);
  // The tower shares row 185 with the skyline painted over its foot; its cone ends at row 121,
  // well above the highest block top asked for, 162.
  ConferenceTower(s, 100, 185);
  Skyline(60, 140, 185, 176, 162, {s.Colour(14, 10, 6), s.Colour(18, 14, 8)}, s.Colour(50, 40, 18),
          s.random, cv);
  PaintInrunAndTower(s.layout,
                     {s.Colour(46, 40, 30), s.Colour(26, 20, 12), s.Colour(30, 22, 12),
                      s.Colour(42, 32, 18), TowerStyle::kTimber, 28, 199},
                     cv);
  PaintStand(s, {{s.Colour(46, 8, 6), s.Colour(6, 26, 8), 15, s.Colour(50, 36, 8)},
                 s.Colour(18, 10, 6),
                 7,
                 kKenya,
                 {15, 0, 4, 15, 2},
                 {s.Colour(46, 8, 6), s.Colour(6, 26, 8), 0},
                 s.Colour(60, 56, 44),
                 186,
                 3});
}

// Cape Town at sunset: Table Mountain behind the trestle, the city and the bay below.
void PaintCapeTown(Scene& s) {
  auto& cv = s.canvas;
  auto sun = FindSkySpot(cv, 300, 140, 7);
  Sun(sun[0], sun[1], 7, s.Colour(62, 40, 14), s.Colour(36, 8, 4), cv);
  auto birds = FindSkySpot(cv, 280, 84, 16);
  Birds(birds[0], birds[1], 4, s.Colour(8, 0, 0), s.random, cv);
  TableMountain(s, 50, 170, 112, 180);
  Skyline(20, 200, 178, 172, 156, {s.Colour(44, 36, 34), s.Colour(36, 28, 28)},
          s.Colour(62, 52, 24), s.random, cv);
  PaintViaduct(s.layout, s.Colour(30, 14, 12), s.Colour(36, 20, 16), 186, 36, cv);
  Water(179, 186, s.Colour(10, 4, 12), s.Colour(48, 26, 18), s.random, cv);
  Ground(187, s.Colour(26, 18, 12), cv);
  PaintInrunAndTower(s.layout,
                     {s.Colour(54, 50, 48), s.Colour(30, 24, 22), s.Colour(40, 30, 26),
                      s.Colour(54, 44, 38), TowerStyle::kLattice, 24, 186},
                     cv);
  PaintStand(s, {{s.Colour(10, 28, 14), s.Colour(54, 44, 10), s.Colour(46, 8, 8), 15},
                 s.Colour(30, 18, 12),
                 7,
                 kSouthAfrica,
                 {2, 0, 4, 15, 1},
                 {s.Colour(10, 28, 14), s.Colour(54, 44, 10)},
                 s.Colour(4, 4, 4),
                 188,
                 3});
}

}  // namespace hillgen
