// SPDX-License-Identifier: GPL-2.0-or-later
// Tokio, Bangkok, Sydney and Tel Aviv.
#include <algorithm>

#include "scenes.h"

namespace hillgen {
namespace {

// Paints four city pictures in which a viaduct carries the snow, with water or dark ground beneath
// it. Landmarks are built from rows, lines and polygons measured up from the row they stand on,
// and the tall ones that might run into the slope get their column from FitUnderHill. Each painter
// goes from the sky forward to the stand, and the foot rows of buildings, water and ground are
// chosen to meet, so moving one means moving its neighbours.
constexpr FlagPattern kRisingSun{"00000000", "00011000", "00111100",
                                 "00111100", "00011000", "00000000"};
constexpr FlagPattern kThailand{"00000000", "11111111", "22222222",
                                "22222222", "11111111", "00000000"};
constexpr FlagPattern kSouthernCross{"01201000", "22222010", "01200000",
                                     "00000100", "00001000", "00000010"};
constexpr FlagPattern kStarOfDavid{"00000000", "11111111", "00010000",
                                   "00101000", "11111111", "00000000"};

// The body is a wide trapezoid whose summit is 20 columns across. The snow cap reuses the two
// summit corners and zigzags along its lower edge, so it must be painted second, over the rock.
void Fuji(Scene& s, int cx, int peak, int baseY) {
  auto& cv = s.canvas;
  cv.Polygon({{cx - 90, baseY}, {cx - 10, peak + 2}, {cx + 10, peak + 2}, {cx + 90, baseY}},
             s.Colour(26, 28, 36));
  cv.Polygon({{cx - 10, peak + 2},
              {cx + 10, peak + 2},
              {cx + 22, peak + 16},
              {cx + 12, peak + 13},
              {cx + 4, peak + 19},
              {cx - 5, peak + 13},
              {cx - 14, peak + 18},
              {cx - 22, peak + 16}},
             s.Colour(58, 58, 62));
}

// Tokyo Tower: a red and white lattice tapering to a mast, with two observation decks.
void TokyoTower(Scene& s, int cx, int baseY) {
  auto& cv = s.canvas;
  uint8_t red = s.Colour(56, 14, 8), white = s.Colour(58, 58, 58);
  for (int y = baseY - 70; y <= baseY; ++y) {
    // The legs spread with the square of the distance from the top: 1 column either side there, 1
    // + 1225 / 500 = 3 halfway down and 1 + 4900 / 500 = 10 at the foot.
    int half = 1 + (y - (baseY - 70)) * (y - (baseY - 70)) / 500;
    // Bands of 10 rows are counted up from the foot, which begins in red.
    uint8_t c = ((baseY - y) / 10) % 2 ? white : red;
    cv.Put(cx - half, y, c);
    cv.Put(cx + half, y, c);
    if ((baseY - y) % 6 == 0) cv.HLine(cx - half, cx + half, y, c);
  }
  cv.FillRect(cx - 5, baseY - 42, cx + 5, baseY - 39, red);
  cv.FillRect(cx - 2, baseY - 62, cx + 2, baseY - 60, red);
  cv.VLine(cx, baseY - 84, baseY - 71, white);
}

// The trees stand 16 columns apart with radii 4 and 5 in turn, and every third one, starting with
// the first, has the deeper blossom colour.
void CherryTrees(Scene& s, int x1, int x2, int baseY) {
  for (int x = x1, i = 0; x < x2; x += 16, ++i)
    RoundTree(x, baseY, 4 + i % 2, s.Colour(20, 12, 10),
              i % 3 ? s.Colour(60, 40, 48) : s.Colour(56, 34, 44), s.canvas);
}

// A temple prang: a tiered spire in pale stone, and gilded bell-shaped chedis.
void Prang(Scene& s, int cx, int baseY, int height) {
  auto& cv = s.canvas;
  uint8_t stone = s.Colour(48, 42, 36), trim = s.Colour(58, 46, 18);
  for (int i = 0; i < height; ++i) {
    // The spire narrows evenly, each eighth row sticks out by one as a gilded ledge, and the lower
    // limit of 1 keeps the tip three columns wide. At height 64 the half width is 9 + 1 = 10 at
    // the foot and 4 + 1 = 5 at row 32. A height of 0 skips the loop, and with it the division.
    int half = std::max(1, (height - i) * 9 / height + (i % 8 == 0 ? 1 : 0));
    cv.HLine(cx - half, cx + half, baseY - i, i % 8 == 0 ? trim : stone);
  }
  cv.VLine(cx, baseY - height - 6, baseY - height, trim);
}

// All parts scale with size: a low plinth, a dome one column narrower on each side, and a spike
// that starts low enough to grow out of the dome and ends three sizes above the foot.
void Chedi(Scene& s, int cx, int baseY, int size) {
  auto& cv = s.canvas;
  uint8_t gold = s.Colour(58, 44, 12);
  cv.FillRect(cx - size, baseY - 3, cx + size, baseY, gold);
  Dome(cx, baseY - 4, size - 1, gold, cv);
  cv.Triangle(cx, baseY - size * 3, 2, baseY - size, gold);
}

// A Thai temple hall: stacked red roofs with green borders and gilded finials.
void TempleHall(Scene& s, int x, int baseY) {
  auto& cv = s.canvas;
  uint8_t wall = s.Colour(50, 46, 40), red = s.Colour(44, 10, 8), green = s.Colour(10, 32, 14);
  cv.FillRect(x + 4, baseY - 10, x + 30, baseY, wall);
  for (int tier = 0; tier < 3; ++tier) {
    // Each roof is 8 rows high but sits only 5 above the last, so it overlaps the ridge below, and
    // it is 4 columns shorter at either end. The ridges come 19, 24 and 29 rows above the foot.
    int y = baseY - 11 - tier * 5, inset = tier * 4;
    cv.Polygon({{x + inset, y}, {x + 17, y - 8}, {x + 34 - inset, y}}, red);
    cv.Line(x + inset, y, x + 17, y - 8, green);
  }
  cv.VLine(x + 17, baseY - 31, baseY - 27, s.Colour(58, 46, 18));
}

// The Harbour Bridge: a steel arch over the deck, pylons at both ends.
void HarbourBridge(Scene& s, int x1, int x2, int deckY, int archTop) {
  auto& cv = s.canvas;
  uint8_t steel = s.Colour(28, 36, 36), pylon = s.Colour(44, 42, 36);
  int mid = (x1 + x2) / 2, half = (x2 - x1) / 2;
  for (int x = x1; x <= x2; ++x) {
    // t runs from -1 to 1 across the span, giving a parabola with its crown at archTop and its
    // ends 4 rows below the deck. For x1 60, x2 160, deckY 164 and archTop 128, column 85 has t =
    // -0.5 and lies at row 128 + 10 = 138. The span must be at least 2 columns, or half would be
    // 0.
    double t = double(x - mid) / half;
    int y = archTop + static_cast<int>((deckY + 4 - archTop) * t * t);
    cv.VLine(x, y, y + 2, steel);
    // Hangers are left out near the ends, where the arch has come down to the deck.
    if ((x - x1) % 6 == 0 && y + 3 < deckY) cv.VLine(x, y + 3, deckY, steel);
  }
  cv.FillRect(x1 - 20, deckY, x2 + 20, deckY + 2, steel);
  // The pylons come last because they stand over the ends of the arch.
  for (int px : {x1 - 6, x2 - 2}) cv.FillRect(px, deckY - 18, px + 8, deckY + 2, pylon);
}

// The Opera House: white shells leaning towards the harbour, on a broad podium.
void OperaHouse(Scene& s, int x, int baseY) {
  auto& cv = s.canvas;
  uint8_t white = s.Colour(58, 58, 56), shade = s.Colour(40, 42, 42);
  cv.FillRect(x - 4, baseY - 4, x + 62, baseY, s.Colour(44, 34, 26));
  // Each entry is an offset from x, a height and a width. Neighbours overlap, as the second starts
  // at 16 while the first runs to 22, so their order decides which shell is in front. The peak
  // sits a quarter of the way along, which makes them lean left.
  const int shells[][3] = {{0, 24, 22}, {16, 28, 20}, {32, 20, 16}, {46, 15, 13}};
  for (auto& shell : shells) {
    int sx = x + shell[0], h = shell[1], w = shell[2];
    cv.Polygon({{sx, baseY - 4}, {sx + w / 4, baseY - h}, {sx + w, baseY - 4}}, white);
    cv.Line(sx + w / 4, baseY - h, sx + w / 2, baseY - 5, shade);
  }
}

// The Azrieli towers: round, triangular and square.
void AzrieliTowers(Scene& s, int x, int baseY, uint8_t lit) {
  auto& cv = s.canvas;
  uint8_t glass = s.Colour(20, 26, 40), light = s.Colour(30, 36, 50);
  // The three blocks get 6 rows lower each time, and their roofs tell them apart: half a disc
  // shows above the first, a triangle sits on the second and the third stays flat. Together they
  // span 42 columns.
  Building(x, baseY - 62, x + 10, baseY, glass, lit, 4, cv);
  cv.Disc(x + 5, baseY - 62, 5, light);
  Building(x + 16, baseY - 56, x + 26, baseY, glass, lit, 4, cv);
  cv.Triangle(x + 21, baseY - 62, 5, baseY - 57, light);
  Building(x + 32, baseY - 50, x + 41, baseY, glass, lit, 4, cv);
}

// White blocks of the White City with their rounded balconies.
void Bauhaus(Scene& s, int x1, int x2, int baseY) {
  auto& cv = s.canvas;
  uint8_t white = s.Colour(52, 52, 50), shade = s.Colour(36, 36, 40);
  for (int x = x1, i = 0; x < x2; x += 18, ++i) {
    // Heights of 14, 18 and 22 rows repeat along the street.
    int top = baseY - 14 - i % 3 * 4;
    cv.FillRect(x, top, x + 15, baseY, white);
    for (int y = top + 3; y < baseY - 1; y += 4) cv.HLine(x + 1, x + 14, y, shade);
    // The balcony strip is painted after the floor lines, covering their right ends, and juts out
    // one column past the wall.
    cv.FillRect(x + 14, top + 2, x + 16, baseY - 2, white);
  }
}

}  // namespace

// Tokio: Mount Fuji behind, the tower and the city, cherry trees in blossom, a pale sun.
void PaintTokio(Scene& s) {
  auto& cv = s.canvas;
  auto sun = FindSkySpot(cv, 296, 150, 8);
  // Core and halo have the same colour, so the sun shows as one plain disc.
  Sun(sun[0], sun[1], 8, s.Colour(56, 16, 12), s.Colour(56, 16, 12), cv);
  auto crows = FindSkySpot(cv, 270, 84, 16);
  Birds(crows[0], crows[1], 4, s.Colour(8, 8, 8), s.random, cv);
  Fuji(s, 130, 112, 178);
  Skyline(56, 230, 180, 172, 154,
          {s.Colour(16, 16, 18), s.Colour(24, 24, 26), s.Colour(30, 28, 30)}, s.Colour(58, 54, 40),
          s.random, cv);
  // FitUnderHill gives a left column for a width of 14, and adding 7 makes it the centre. The mast
  // ends at row 180 - 84 = 96, just under the row 94 asked for.
  TokyoTower(s, FitUnderHill(s.layout, 14, 94, 150) + 7, 180);
  PaintViaduct(s.layout, s.Colour(30, 30, 32), s.Colour(38, 38, 40), 186, 34, cv);
  Ground(181, s.Colour(14, 14, 14), cv);
  // GroundEnd stops the row of trees where the snow comes down to row 181.
  CherryTrees(s, 8, GroundEnd(s.layout, 181), 186);
  PaintInrunAndTower(s.layout,
                     {s.Colour(56, 56, 56), s.Colour(34, 34, 36), s.Colour(48, 14, 10),
                      s.Colour(58, 58, 58), TowerStyle::kLattice, 22, 186},
                     cv);
  PaintStand(s, {{s.Colour(8, 10, 26), s.Colour(50, 12, 10), 15, s.Colour(20, 20, 20)},
                 s.Colour(54, 44, 34),
                 7,
                 kRisingSun,
                 {15, 12},
                 {15, s.Colour(50, 12, 10)},
                 s.Colour(4, 4, 8),
                 188,
                 3});
}

// Bangkok: the temple prang and gilded chedis by the river, palms, a warm night.
void PaintBangkok(Scene& s) {
  auto& cv = s.canvas;
  NightSky(s, 60, s.Colour(50, 40, 30), 294, 150, 7, s.Colour(62, 54, 38));
  Prang(s, 120, 178, 64);
  // The side spires are 24 columns from the centre; with feet 10 columns either side of their
  // middles, they stand just clear of the main one.
  for (int dx : {-24, 24}) Prang(s, 120 + dx, 178, 34);
  Chedi(s, 70, 178, 6);
  Chedi(s, 170, 178, 5);
  TempleHall(s, 180, 178);
  PaintViaduct(s.layout, s.Colour(26, 10, 8), s.Colour(34, 16, 12), 186, 34, cv);
  Water(179, 186, s.Colour(10, 6, 4), s.Colour(50, 36, 16), s.random, cv);
  // The boat must follow the water to lie on top of it.
  cv.FillRect(60, 181, 80, 182, s.Colour(30, 16, 8));  // a long-tail boat
  for (int x = 10; x < 60; x += 14) Palm(x, 186, 22, s.Colour(16, 8, 4), s.Colour(6, 22, 8), cv);
  Ground(187, s.Colour(18, 10, 6), cv);
  PaintInrunAndTower(s.layout,
                     {s.Colour(54, 50, 44), s.Colour(32, 22, 16), s.Colour(40, 30, 20),
                      s.Colour(54, 44, 28), TowerStyle::kTimber, 24, 186},
                     cv);
  PaintStand(s, {{s.Colour(50, 10, 10), s.Colour(6, 10, 36), 15, s.Colour(56, 44, 10)},
                 s.Colour(40, 26, 16),
                 7,
                 kThailand,
                 {4, 15, 1},
                 {s.Colour(56, 44, 10), s.Colour(50, 10, 10)},
                 s.Colour(4, 2, 2),
                 188,
                 3});
}

// Sydney: the Harbour Bridge and the Opera House on the harbour, a warm sun.
void PaintSydney(Scene& s) {
  auto& cv = s.canvas;
  auto sun = FindSkySpot(cv, 296, 150, 8);
  Sun(sun[0], sun[1], 8, s.Colour(63, 58, 30), s.Colour(30, 40, 26), cv);
  Cloud(260, 84, 34, s.Colour(20, 36, 30), cv);
  auto gulls = FindSkySpot(cv, 276, 140, 16);
  Birds(gulls[0], gulls[1], 5, s.Colour(56, 58, 56), s.random, cv);
  Skyline(40, 110, 164, 150, 128, {s.Colour(10, 24, 22), s.Colour(14, 28, 26)},
          s.Colour(50, 56, 40), s.random, cv);
  HarbourBridge(s, 60, 160, 164, 128);
  PaintViaduct(s.layout, s.Colour(12, 20, 18), s.Colour(18, 28, 26), 186, 36, cv);
  // The water begins right below the deck, whose last row is 166, and is painted after the bridge
  // because the ends of the arch reach down to row 168 and beyond.
  Water(167, 186, s.Colour(2, 12, 20), s.Colour(30, 46, 44), s.random, cv);
  // The tallest shell ends at row 186 - 28 = 158, within the row 156 asked for. Painting it after
  // the water puts the podium in front of the harbour.
  OperaHouse(s, FitUnderHill(s.layout, 62, 156, 120), 186);
  Ground(187, s.Colour(36, 30, 20), cv);
  PaintInrunAndTower(s.layout,
                     {s.Colour(56, 56, 54), s.Colour(30, 34, 32), s.Colour(44, 46, 44),
                      s.Colour(58, 60, 58), TowerStyle::kConcrete, 16, 186},
                     cv);
  PaintStand(s, {{s.Colour(50, 44, 8), s.Colour(6, 30, 12), s.Colour(8, 12, 40), 15},
                 s.Colour(50, 36, 26),
                 7,
                 kSouthernCross,
                 {1, 15, 4},
                 {s.Colour(50, 44, 8), s.Colour(6, 30, 12)},
                 s.Colour(8, 12, 40),
                 188,
                 3});
}

// Tel Aviv: the White City and the Azrieli towers behind the beach and the sea.
void PaintTelAviv(Scene& s) {
  auto& cv = s.canvas;
  uint8_t lit = s.Colour(60, 56, 36);
  NightSky(s, 60, s.Colour(44, 44, 54), 292, 150, 7, s.Colour(60, 60, 54));
  // The width of 42 is that of the whole group, columns x to x + 41, so the three towers move
  // together when the slope changes.
  AzrieliTowers(s, FitUnderHill(s.layout, 42, 106, 100), 170, lit);
  Bauhaus(s, 40, 126, 170);
  Skyline(176, 214, 170, 160, 150, {s.Colour(30, 30, 36)}, lit, s.random, cv);
  PaintViaduct(s.layout, s.Colour(36, 36, 40), s.Colour(44, 44, 48), 186, 36, cv);
  // The beach fills rows 171 to 176, between the buildings' foot on 170 and the water from 177.
  // The palms stand on its last row.
  cv.FillRect(0, 171, 230, 176, s.Colour(46, 40, 28));  // the beach
  Water(177, 186, s.Colour(2, 6, 22), s.Colour(30, 34, 50), s.random, cv);
  for (int x = 16; x < 120; x += 24) Palm(x, 176, 18, s.Colour(18, 12, 8), s.Colour(8, 24, 12), cv);
  Ground(187, s.Colour(40, 34, 24), cv);
  PaintInrunAndTower(s.layout,
                     {s.Colour(58, 58, 58), s.Colour(34, 34, 38), s.Colour(50, 50, 52),
                      s.Colour(60, 60, 62), TowerStyle::kConcrete, 16, 186},
                     cv);
  // Top and left are not given, so the stand starts at row 188 and column 3, one row into the
  // ground that begins at 187.
  PaintStand(s, {{s.Colour(8, 14, 44), 15, s.Colour(40, 40, 44)},
                 s.Colour(48, 36, 28),
                 7,
                 kStarOfDavid,
                 {15, 1},
                 {s.Colour(8, 14, 44), 15},
                 s.Colour(40, 10, 10)});
}

}  // namespace hillgen
