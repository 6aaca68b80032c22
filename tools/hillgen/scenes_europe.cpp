// SPDX-License-Identifier: GPL-2.0-or-later
// Helsinki, Frankfurt, Monaco and Moscow.
#include <algorithm>

#include "scenes.h"

namespace hillgen {
namespace {

// Paints four night scenes as palette indices on the shared canvas of a Scene, working from back
// to front. Each Paint function lays down the sky first, then the distant or hill scenery, the
// city, the in-run, and last the stand, so later shapes cover earlier ones and the order of calls
// decides what stands in front. The landmark helpers above them take their colours from the same
// Scene and are placed by fixed coordinates or by the slope in its layout. Rows grow downwards, so
// a height is subtracted from a base row.
constexpr FlagPattern kNordicCross{"00100000", "00100000", "11111111",
                                   "00100000", "00100000", "00100000"};
// The digits run from 0 to 2, and both scenes that use this pattern pass three flag colours with
// it; the other two patterns stop at 1 and get two colours. Keep the highest digit and the length
// of the colour list in step.
constexpr FlagPattern kThreeBands{"00000000", "00000000", "11111111",
                                  "11111111", "22222222", "22222222"};
constexpr FlagPattern kTwoBands{"00000000", "00000000", "00000000",
                                "11111111", "11111111", "11111111"};

// Helsinki's cathedral: white, on a high plinth, a green dome on a drum and four small ones.
void Cathedral(Scene& s, int cx, int baseY) {
  uint8_t white = s.Colour(54, 56, 58), shade = s.Colour(38, 40, 46), green = s.Colour(16, 40, 32);
  auto& cv = s.canvas;
  cv.FillRect(cx - 22, baseY - 8, cx + 22, baseY, shade);
  for (int i = 0; i < 8; ++i) cv.HLine(cx - 10 + i, cx + 10 - i, baseY - 8 + i, white);
  cv.FillRect(cx - 15, baseY - 26, cx + 15, baseY - 9, white);
  for (int x = cx - 12; x <= cx + 12; x += 3) cv.VLine(x, baseY - 22, baseY - 10, shade);
  cv.Triangle(cx, baseY - 31, 10, baseY - 27, white);
  // The drum starts on the pediment's bottom row and rises past its apex, so it covers the middle
  // and leaves the two sloping ends showing.
  cv.FillRect(cx - 6, baseY - 40, cx + 6, baseY - 27, white);
  for (int x = cx - 4; x <= cx + 4; x += 2) cv.VLine(x, baseY - 38, baseY - 31, shade);
  Dome(cx, baseY - 41, 7, green, cv);
  cv.VLine(cx, baseY - 52, baseY - 48, white);
  // For d = -13 the turret runs from cx - 15 to cx - 11, so its outer edge lines up with the
  // body's edge at cx - 15.
  for (int d : {-13, 13}) {
    cv.FillRect(cx + d - 2, baseY - 32, cx + d + 2, baseY - 27, white);
    Dome(cx + d, baseY - 33, 3, green, cv);
  }
}

// The Olympic Stadium's slim white tower above the stadium's curved stand.
void StadiumTower(Scene& s, int cx, int baseY) {
  uint8_t white = s.Colour(50, 52, 54), stand = s.Colour(30, 32, 38);
  auto& cv = s.canvas;
  cv.FillRect(cx - 24, baseY - 10, cx + 16, baseY, stand);
  cv.HLine(cx - 22, cx + 14, baseY - 11, white);
  cv.FillRect(cx - 2, baseY - 58, cx + 1, baseY - 10, white);
  // The head is one pixel wider than the shaft on either side and repaints the shaft's top row, so
  // it has to follow it.
  cv.FillRect(cx - 3, baseY - 62, cx + 2, baseY - 58, s.Colour(60, 58, 40));
  cv.VLine(cx, baseY - 68, baseY - 63, white);
}

// Frankfurt's bank towers: Messeturm's pyramid, Commerzbank's mast, the Main Tower, the ECB pair.
void BankTowers(Scene& s, uint8_t lit) {
  auto& cv = s.canvas;
  uint8_t glass = s.Colour(14, 18, 24), steel = s.Colour(26, 28, 32);
  Building(70, 98, 80, 178, s.Colour(30, 20, 18), lit, 4, cv);
  cv.Triangle(75, 90, 5, 98, s.Colour(38, 28, 24));
  Building(100, 78, 113, 178, glass, lit, 4, cv);
  cv.VLine(106, 64, 78, steel);
  Building(128, 108, 138, 178, s.Colour(18, 26, 34), lit, 4, cv);
  // The disc has the tower's own colour and a radius of half its width: it spans 128 to 138 and
  // rounds the flat top up to row 103, where the mast ends.
  cv.Disc(133, 108, 5, s.Colour(18, 26, 34));
  cv.VLine(133, 98, 103, steel);
  Building(152, 128, 158, 178, glass, lit, 4, cv);
  Building(160, 122, 166, 178, glass, lit, 4, cv);
}

// Monaco's casino: two corner towers with domes and a copper roof.
void Casino(Scene& s, int x, int baseY) {
  auto& cv = s.canvas;
  uint8_t stone = s.Colour(52, 46, 36), copper = s.Colour(18, 40, 34);
  Building(x, baseY - 20, x + 40, baseY, stone, s.Colour(62, 56, 30), 4, cv);
  // The corner towers overhang the main block by two pixels: with tx = x the left one starts at x
  // - 2, and with tx = x + 36 the right one ends at x + 42.
  for (int tx : {x, x + 36}) {
    Building(tx - 2, baseY - 32, tx + 6, baseY - 20, stone, 0, 0, cv);
    Dome(tx + 2, baseY - 32, 4, copper, cv);
  }
  cv.Triangle(x + 20, baseY - 28, 12, baseY - 21, copper);
}

// Ledges of the rock, running down parallel to the slope, and the shadows under them.
void RockTerraces(Scene& s, uint8_t shadow, uint8_t ledge) {
  for (int x = s.EdgeX() + 4; x < kWidth; ++x)
    for (int depth = 34; depth < 140; depth += 24) {
      // The last term moves the ledge down one row for every other run of nine columns, so it
      // looks broken: x = 90 to 98 adds 0, x = 99 to 107 adds 1.
      int y = s.layout.SnowBottom(x) + depth + (x / 9) % 2;
      s.canvas.Put(x, y, ledge);
      s.canvas.Put(x, y + 1, shadow);
      s.canvas.Put(x, y + 2, shadow);
    }
}

// A row of villas `depth` rows under the snow: pale walls, red roofs, lit windows.
void Villas(Scene& s, int depth) {
  auto& cv = s.canvas;
  uint8_t roof = s.Colour(42, 14, 10), lit = s.Colour(62, 56, 30);
  const uint8_t walls[] = {s.Colour(56, 50, 42), s.Colour(54, 44, 34), s.Colour(58, 54, 48)};
  // Lower rows start further right: depths 22, 46 and 70 add 7, 15 and 23. The step uses i before
  // it is incremented, giving 13, 17, 21 and then 13 again; even the shortest leaves two columns
  // between roofs that reach from x - 1 to x + 9.
  for (int x = s.EdgeX() + 8 + depth / 3, i = 0; x < 230; x += 13 + i % 3 * 4, ++i) {
    // The base is taken at the left wall and used for the whole house, which keeps the floor level
    // on the slope.
    int base = s.layout.SnowBottom(x) + depth;
    cv.FillRect(x, base - 6, x + 8, base, walls[i % 3]);
    cv.HLine(x - 1, x + 9, base - 7, roof);
    cv.HLine(x + 1, x + 7, base - 8, roof);
    cv.Put(x + 2 + i % 2 * 3, base - 4, lit);
  }
}

// Saint Basil's: striped domes on towers of different heights, the tall tent in the middle.
void SaintBasils(Scene& s, int cx, int baseY) {
  auto& cv = s.canvas;
  const uint8_t domes[] = {s.Colour(60, 30, 10), s.Colour(20, 44, 20), s.Colour(14, 28, 56),
                           s.Colour(58, 50, 14), s.Colour(56, 14, 16)};
  // Both arrays run parallel to domes, one entry per tower, and the loop's count of 5 must match
  // all three.
  const int dx[] = {-22, -12, 0, 12, 22}, height[] = {18, 26, 42, 24, 16};
  uint8_t wall = s.Colour(50, 20, 14);
  cv.FillRect(cx - 28, baseY - 10, cx + 28, baseY, wall);
  for (int i = 0; i < 5; ++i) {
    int top = baseY - height[i];
    cv.FillRect(cx + dx[i] - 3, top, cx + dx[i] + 3, baseY, wall);
    OnionDome(cx + dx[i], top, 5, 9, domes[i], cv);
  }
  // The spire's lower row, baseY - 42, is the top of the middle tower, so it must change with
  // height[2]. Drawn after the loop, it goes over that tower's dome.
  Spire(cx, baseY - 64, baseY - 42, 3, s.Colour(50, 40, 18), cv);
}

}  // namespace

void PaintHelsinki(Scene& s) {
  auto& cv = s.canvas;
  NightSky(s, 70, s.Colour(44, 46, 56), 290, 84, 8, s.Colour(60, 60, 50));
  PaintWoodedHill(s.layout, s.Colour(24, 28, 38), s.Colour(3, 12, 10), s.Colour(10, 22, 18), 28,
                  s.random, cv);
  // The remainders by 3, 4 and 5 vary place, depth and size without random numbers. For i = 5, x
  // is 99: the tree stands at 101, 47 rows below the snow's lower edge at 99, with size 10.
  for (int x = 44, i = 0; x < 180; x += 11, ++i)
    Conifer(x + i % 3, s.layout.SnowBottom(x) + 44 + (i % 4) * 3, 10 + i % 5, s.Colour(2, 9, 8),
            cv);
  // The frozen harbour and the city on its shore.
  cv.FillRect(0, 176, 160, 187, s.Colour(30, 36, 46));
  // The remainder scatters the streaks over rows 180 to 184, inside the ice: x = 4 gives row 184,
  // x = 27 row 182, x = 50 row 180.
  for (int x = 4; x < 150; x += 23) cv.HLine(x, x + 9, 180 + x % 5, s.Colour(40, 46, 54));
  Cathedral(s, 84, 175);
  StadiumTower(s, 146, 175);
  PaintInrunAndTower(s.layout,
                     {s.Colour(56, 58, 60), s.Colour(34, 36, 40), s.Colour(46, 48, 52),
                      s.Colour(58, 60, 62), TowerStyle::kConcrete, 16, 199},
                     cv);
  PaintStand(s, {{s.Colour(44, 8, 10), s.Colour(8, 16, 44), 15, s.Colour(20, 20, 24)},
                 s.Colour(56, 44, 36),
                 7,
                 kNordicCross,
                 {15, 9},
                 {s.Colour(8, 16, 44), 15, s.Colour(44, 8, 10)},
                 s.Colour(60, 60, 40)});
}

// Frankfurt: the bank towers along the Main, behind a landing hill built as a viaduct.
void PaintFrankfurt(Scene& s) {
  auto& cv = s.canvas;
  uint8_t lit = s.Colour(58, 52, 26), steel = s.Colour(24, 26, 30);
  NightSky(s, 25, s.Colour(30, 30, 34), 292, 150, 6, s.Colour(56, 56, 50));
  // The search is handed the canvas as painted so far, so it belongs after the sky and before the
  // skyline.
  auto plane = FindSkySpot(cv, 268, 84, 8);
  Airliner(plane[0] - 4, plane[1], s.Colour(36, 36, 40), s.Colour(63, 10, 8), cv);
  Skyline(44, 230, 178, 168, 146, {s.Colour(14, 16, 20), s.Colour(18, 18, 22)}, lit, s.random, cv);
  BankTowers(s, lit);
  // The skyline and bank towers end at row 178, and the water begins directly below them.
  Water(179, 187, s.Colour(6, 8, 14), s.Colour(40, 36, 20), s.random, cv);
  PaintViaduct(s.layout, steel, s.Colour(30, 32, 36), 187, 34, cv);
  PaintInrunAndTower(s.layout,
                     {s.Colour(44, 44, 46), s.Colour(24, 24, 28), steel, s.Colour(36, 38, 42),
                      TowerStyle::kLattice, 24, 187},
                     cv);
  // The ground starts one row below 187, the row given to the water, the viaduct and the in-run;
  // these numbers move together.
  Ground(188, s.Colour(22, 22, 24), cv);
  PaintStand(s, {{s.Colour(40, 10, 8), s.Colour(10, 12, 36), s.Colour(40, 34, 8), 7},
                 s.Colour(54, 42, 34),
                 7,
                 kThreeBands,
                 {0, 4, 14},
                 {s.Colour(40, 34, 8), s.Colour(36, 6, 6), 15},
                 s.Colour(8, 8, 8)});
}

// Monaco: the rock falls to the harbour; villas on its terraces, the casino, yachts.
void PaintMonaco(Scene& s) {
  auto& cv = s.canvas;
  NightSky(s, 60, s.Colour(40, 40, 54), 298, 150, 7, s.Colour(60, 58, 48));
  PaintWoodedHill(s.layout, s.Colour(26, 22, 20), s.Colour(8, 14, 8), s.Colour(14, 22, 12), 10,
                  s.random, cv);
  RockTerraces(s, s.Colour(18, 14, 14), s.Colour(34, 28, 24));
  // The rows are 24 apart like the ledges, which puts each row of villas 12 rows above a ledge at
  // 34, 58 or 82.
  for (int depth : {22, 46, 70}) Villas(s, depth);
  Casino(s, 96, 180);
  Building(148, 166, 160, 180, s.Colour(56, 50, 42), s.Colour(62, 56, 30), 4, cv);
  Building(30, 160, 50, 180, s.Colour(54, 44, 34), s.Colour(62, 56, 30), 4, cv);
  Water(181, 199, s.Colour(2, 4, 16), s.Colour(30, 30, 40), s.random, cv);
  // The masts rise from the hulls to row 172, above the waterline at 181, so the yachts must
  // follow both the water and the buildings on the quay.
  for (int x = 12; x < 190; x += 26) {
    cv.FillRect(x, 183, x + 12, 185, s.Colour(58, 58, 60));
    cv.VLine(x + 6, 172, 182, s.Colour(40, 40, 44));
  }
  PaintInrunAndTower(s.layout,
                     {s.Colour(56, 54, 50), s.Colour(36, 32, 28), s.Colour(44, 40, 36),
                      s.Colour(56, 52, 46), TowerStyle::kConcrete, 16, 180},
                     cv);
  // This stand sets two more values at the end, which the other three scenes leave at their
  // defaults.
  PaintStand(s, {{s.Colour(44, 8, 10), 15, s.Colour(50, 40, 10)},
                 s.Colour(56, 44, 36),
                 7,
                 kTwoBands,
                 {4, 15},
                 {},
                 0,
                 190,
                 190});
}

// Moscow: the Kremlin wall and the Saviour Tower, Saint Basil's and the university tower.
void PaintMoscow(Scene& s) {
  auto& cv = s.canvas;
  uint8_t brick = s.Colour(36, 10, 8), star = s.Colour(63, 12, 8), gold = s.Colour(56, 46, 12);
  Stars(30, s.Colour(50, 36, 30), 150, s.random, cv);
  uint8_t stone = s.Colour(40, 34, 30), lit = s.Colour(58, 50, 26);
  // The tiers are centred on column 170, and each starts at the row where the one below ends: 150,
  // 128, then 112 for the spire.
  Building(150, 150, 190, 176, stone, lit, 4, cv);
  Building(160, 128, 180, 150, stone, lit, 4, cv);
  Building(165, 112, 175, 128, stone, 0, 0, cv);
  Spire(170, 96, 112, 3, gold, cv);
  PaintViaduct(s.layout, s.Colour(20, 10, 10), s.Colour(26, 14, 12), 186, 36, cv);
  cv.FillRect(0, 170, 140, 186, brick);
  // Battlements two pixels wide, repeated every four, sit on the two rows just above the wall's
  // top at 170.
  for (int x = 0; x < 140; x += 4) cv.FillRect(x, 168, x + 1, 169, brick);
  Building(40, 138, 52, 186, brick, lit, 5, cv);
  cv.Triangle(46, 122, 6, 138, s.Colour(20, 30, 20));
  // With radius 2 the star covers rows 117 to 121, resting on the roof's apex at 122.
  cv.Disc(46, 119, 2, star);
  // The base row is the wall's top row, so the cathedral rises from behind the wall's edge and
  // must be painted after the battlements it covers.
  SaintBasils(s, 104, 170);
  Ground(187, s.Colour(40, 40, 46), cv);
  PaintInrunAndTower(s.layout,
                     {s.Colour(52, 50, 50), s.Colour(30, 20, 20), s.Colour(40, 26, 22),
                      s.Colour(52, 36, 30), TowerStyle::kTimber, 28, 186},
                     cv);
  PaintStand(s, {{s.Colour(40, 6, 6), s.Colour(10, 12, 30), s.Colour(34, 30, 26), 15},
                 s.Colour(56, 44, 38),
                 7,
                 kThreeBands,
                 {15, 1, 4},
                 {s.Colour(40, 6, 6), s.Colour(10, 12, 30), 15},
                 s.Colour(56, 46, 12)});
}

}  // namespace hillgen
