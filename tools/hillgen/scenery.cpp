// SPDX-License-Identifier: GPL-2.0-or-later
// The shared scenery pieces; all go through Canvas::Put, so none lands on the jumper's space
// or on the snow: whatever reaches up behind the slope is hidden by it.
#include "scenery.h"

#include <algorithm>
#include <cmath>

namespace hillgen {

// A 32-bit xorshift step: the shifts must run in this order, as each works on the result of the
// one before. A state of zero would stay zero for good, which is why PaintHill seeds with index +
// 1.
uint32_t Random::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

// Tests the whole square around the disc, with three spare pixels on each side. The kept-clear and
// locked marks must already be set, so this belongs after KeepFlightSpaceClear and PaintSlope.
bool SkySpotFree(const Canvas& canvas, int cx, int cy, int radius) {
  int margin = radius + 3;
  // Keeps out of the area Stars calls the result panel. With radius 6 the margin is 9, so within
  // these columns a centre at row 71 is refused and one at row 72 passes.
  if (cx + margin >= 70 && cx - margin <= 315 && cy - margin <= 62) return false;
  for (int y = cy - margin; y <= cy + margin; ++y)
    for (int x = cx - margin; x <= cx + margin; ++x)
      if (!OnScreen(x, y) || canvas.IsKeptClear(x, y) || canvas.IsLocked(x, y)) return false;
  return true;
}

// Searches in growing diamonds around the wished-for centre, two pixels at a time, so the first
// hit is a nearest one by row plus column distance among those tried. On a tie the higher spot
// wins, then the left one.
std::array<int, 2> FindSkySpot(const Canvas& canvas, int cx, int cy, int radius) {
  for (int reach = 0; reach < 200; reach += 2)
    for (int dy = -reach; dy <= reach; dy += 2)
      for (int dx : {-reach + std::abs(dy), reach - std::abs(dy)})
        if (SkySpotFree(canvas, cx + dx, cy + dy, radius)) return {cx + dx, cy + dy};
  // Nothing free within reach: the caller gets its own centre back and can't tell this from a
  // success.
  return {cx, cy};
}

// --- sky ---

void Stars(int count, uint8_t colour, int maxRow, Random& random, Canvas& canvas) {
  SkyLayer skyLayer(canvas);
  for (int i = 0; i < count; ++i) {
    // Both numbers are drawn before the spot is judged, so a rejected star still uses up its two
    // draws and `count` is the number of tries, not of stars.
    int x = random.Below(kWidth), y = random.Below(maxRow);
    bool underResultPanel = x >= 70 && x <= 315 && y >= 6 && y <= 62;
    if (canvas.At(x, y) == kSky && !canvas.IsKeptClear(x, y) && !underResultPanel)
      canvas.Put(x, y, colour);
  }
}

void Moon(int cx, int cy, int radius, uint8_t light, uint8_t sky, Canvas& canvas) {
  SkyLayer skyLayer(canvas);
  canvas.Disc(cx, cy, radius, light);
  // The second disc bites the crescent out of the first, so it must come later and in the colour
  // of the sky behind. For radius 9 it has radius 6 and sits 4 right and 3 up, which carries it
  // past the moon's upper right rim.
  canvas.Disc(cx + radius / 2, cy - radius / 3, radius * 2 / 3, sky);
}

void FullMoon(int cx, int cy, int radius, uint8_t light, uint8_t spots, Canvas& canvas) {
  SkyLayer skyLayer(canvas);
  canvas.Disc(cx, cy, radius, light);
  canvas.Disc(cx - radius / 3, cy - radius / 4, radius / 4, spots);
  canvas.Disc(cx + radius / 3, cy + radius / 3, radius / 5, spots);
}

void Sun(int cx, int cy, int radius, uint8_t core, uint8_t halo, Canvas& canvas) {
  SkyLayer skyLayer(canvas);
  // The halo goes first; the core then covers all but a ring two pixels wide.
  canvas.Disc(cx, cy, radius + 2, halo);
  canvas.Disc(cx, cy, radius, core);
}

void Cloud(int x, int y, int width, uint8_t colour, Canvas& canvas) {
  SkyLayer skyLayer(canvas);
  canvas.HLine(x + width / 4, x + width * 3 / 4, y - 2, colour);
  canvas.HLine(x + width / 8, x + width * 7 / 8, y - 1, colour);
  canvas.HLine(x, x + width, y, colour);
  canvas.HLine(x + width / 6, x + width - 2, y + 1, colour);
}

void Birds(int x, int y, int count, uint8_t colour, Random& random, Canvas& canvas) {
  SkyLayer skyLayer(canvas);
  for (int i = 0; i < count; ++i) {
    int bx = x + random.Between(-14, 14), by = y + random.Between(-6, 6);
    canvas.Put(bx - 1, by - 1, colour);
    canvas.Put(bx, by, colour);
    canvas.Put(bx + 1, by - 1, colour);
  }
}

void Airliner(int x, int y, uint8_t body, uint8_t light, Canvas& canvas) {
  SkyLayer skyLayer(canvas);
  canvas.Line(x, y, x + 9, y - 3, body);
  canvas.Line(x + 4, y - 1, x + 2, y + 2, body);
  canvas.Line(x + 1, y, x, y - 3, body);
  // The lights come after the body because the first one replaces the last pixel of the wing.
  canvas.Put(x + 2, y + 2, light);
  canvas.Put(x - 1, y - 3, light);
}

// --- the hill ---

namespace {

// One row of a tower's shaft between x1 and x2, `depth` rows below the deck.
void ShaftRow(const TowerStyle& style, int x1, int x2, int y, int depth, Canvas& canvas) {
  switch (style.kind) {
    case TowerStyle::kConcrete:
      canvas.HLine(x1, x2 - 3, y, style.frame);
      canvas.HLine(x2 - 2, x2, y, style.frameLight);
      // Depth 5, 15, 25 and so on: one window every ten rows, counted from the deck.
      if (depth % 10 == 5) canvas.Put(x1 + 2, y, style.frameLight);  // the stairwell's windows
      break;
    case TowerStyle::kTimber:
    case TowerStyle::kLattice: {
      // Two legs braced crosswise; timber has stouter legs and longer bays.
      int bay = style.kind == TowerStyle::kTimber ? 20 : 16,
          leg = style.kind == TowerStyle::kTimber ? 1 : 0;
      // The two braces start at opposite legs and cross halfway down each bay. Multiplying before
      // dividing matters: at width 12, bay 16 and phase 4 the offset is 48 / 16 = 3, while phase /
      // bay alone would be zero on every row.
      int phase = depth % bay, width = x2 - x1;
      canvas.HLine(x1, x1 + leg, y, style.frame);
      canvas.HLine(x2 - leg, x2, y, style.frame);
      canvas.Put(x1 + phase * width / bay, y, style.frameLight);
      canvas.Put(x2 - phase * width / bay, y, style.frameLight);
      if (phase == 0) canvas.HLine(x1, x2, y, style.frame);
      break;
    }
  }
}

}  // namespace

void PaintInrunAndTower(const HillLayout& layout, const TowerStyle& style, Canvas& canvas) {
  int edge = layout.EdgeX(), deckRow = layout.FootRow();
  int shaft = edge - style.width;  // the shaft's left side at the top
  int taper = style.kind == TowerStyle::kConcrete ? 28 : 10;
  for (int y = deckRow + 3; y <= style.footRow; ++y) {
    // The shaft gains a column on each side every `taper` rows: 56 rows down, concrete has spread
    // by 2 and the other kinds by 5.
    int depth = y - deckRow, spread = depth / taper;
    // Grows over the last rows only: 0 at nine rows above the foot, 1 at eight, 5 on the foot row
    // itself.
    int flare = std::max(0, 10 - (style.footRow - y)) / 2;  // a broader foot
    ShaftRow(style, shaft - spread - flare, shaft + style.width / 2 + spread + flare, y, depth,
             canvas);
  }
  // A strut from the shaft carries the take-off table.
  for (int i = 0; i < style.width / 2; ++i) {
    int x = shaft + style.width / 2 + i, y = deckRow + 3 + i * 2;
    canvas.HLine(x, x + 1, y, style.frame);
    canvas.HLine(x, x + 1, y + 1, style.frame);
  }
  // The deck's upper row is the in-run track, level as the game runs it: the foot point's own
  // row, so that the skis (drawn one row above the foot point) stand on it. Its colour is
  // never 11 or 6, which the flight takes for the landing slope.
  for (int x = 0; x <= edge; ++x) {
    // Paint, as PaintSlope uses for the snow, and not Put: this row is the foot path itself, part
    // of the space kept clear.
    canvas.Paint(x, deckRow, style.deck);
    canvas.Paint(x, deckRow + 1, style.deckEdge);
    canvas.Paint(x, deckRow + 2, style.deckEdge);
  }
  // The table's front face drops to the knoll.
  for (int y = deckRow; y < layout.Surface(edge + 1); ++y) canvas.Paint(edge, y, style.deckEdge);
}

void PaintWoodedHill(const HillLayout& layout, uint8_t earth, uint8_t wood, uint8_t woodLight,
                     int woodDepth, Random& random, Canvas& canvas) {
  int edge = layout.EdgeX();
  // Left of the edge the crest carries on from the first snow column and falls one row every four
  // columns towards the left border.
  int crest = layout.SnowBottom(edge + 1) + 1;
  int depth = woodDepth;
  for (int x = 0; x < kWidth; ++x) {
    int top = x > edge ? layout.SnowBottom(x) + 1 : crest + (edge - x) / 4;
    if (top >= kHeight) break;  // from here on the snow reaches the bottom
    // Uneven treetops from the column number alone, without a random draw: columns 0 to 6 give
    // heights 3, 0, 0, 3, 0, 3, 1.
    int tip = (x * 7) % 5 < 2 ? 3 : (x % 3 == 0 ? 1 : 0);
    // The tips rise into the lowest snow rows, which PaintSlope has locked, hence Paint. The first
    // kSnowKeptWhite rows under the surface are left alone.
    for (int y = top - tip; y < top; ++y)
      if (x <= edge || y >= layout.Surface(x) + kSnowKeptWhite) canvas.Paint(x, y, wood);
    // A new depth every fourth column makes the wood's lower border step instead of flicker.
    // Column 0 draws at once, so the starting value is not used.
    if (x % 4 == 0) depth = woodDepth + random.Between(-2, 2);
    for (int y = top; y < kHeight; ++y)
      canvas.Put(x, y, y < top + depth ? (y == top + 2 && x % 7 < 3 ? woodLight : wood) : earth);
  }
}

void ShadeSnow(const HillLayout& layout, uint8_t shade, Canvas& canvas) {
  for (int x = layout.EdgeX() + 1; x < kWidth; ++x) {
    int bottom = layout.SnowBottom(x);
    if (bottom >= kHeight - 1) continue;  // where the snow reaches the bottom it stays snow
    // At most the last five snow rows are shaded, fewer where that would reach into the rows kept
    // white.
    for (int y = std::max(layout.Surface(x) + kSnowKeptWhite, bottom - 4); y <= bottom; ++y)
      canvas.Paint(x, y, shade);
  }
}

void PaintViaduct(const HillLayout& layout, uint8_t beam, uint8_t pier, int groundRow, int spacing,
                  Canvas& canvas) {
  constexpr double kPi = 3.14159265358979323846;
  int edge = layout.EdgeX();
  for (int x = edge + 1; x < kWidth; ++x) {
    int under = layout.SnowBottom(x) + 1;
    // Counted from the edge, which is phase 0 itself, so the first pier shows three columns
    // (phases 1 to 3) and later ones four. `spacing` must not be zero.
    int phase = (x - edge) % spacing;
    // Arches spring from the piers: the beam is deep beside a pier and thin mid-span.
    int arch = 2 + static_cast<int>((kArchDepth - 2) * (1 - std::sin(kPi * phase / spacing)));
    // The beam hangs directly under the snow, reaching kArchDepth rows further at phase 0 and
    // about 2 at mid-span; the pier takes over from the beam's last row.
    canvas.VLine(x, under, under + arch, beam);
    if (phase < 4) canvas.VLine(x, under + arch, groundRow, pier);
  }
}

// --- ground, water, buildings ---

void Ground(int top, uint8_t colour, Canvas& canvas) {
  canvas.FillRect(0, top, kWidth - 1, kHeight - 1, colour);
}

void Water(int top, int bottom, uint8_t water, uint8_t glint, Random& random, Canvas& canvas) {
  canvas.FillRect(0, top, kWidth - 1, bottom, water);
  // Glints are 3 to 7 pixels long and start at least 18 apart, so they can't run into each other.
  // The number of draws depends on the water's height, which shifts what later scenery gets from
  // the same generator.
  for (int y = top + 1; y <= bottom; y += 2)
    for (int x = random.Below(24); x < kWidth; x += 18 + random.Below(30))
      canvas.HLine(x, x + 2 + random.Below(5), y, glint);
}

void Building(int x1, int top, int x2, int baseY, uint8_t wall, uint8_t window, int step,
              Canvas& canvas) {
  canvas.FillRect(x1, top, x2, baseY, wall);
  // A step of zero or less means a blank wall; the window loops would not advance with it.
  if (step <= 0) return;
  // Lit windows on every other floor, some dark: a checkerboard of single pixels costs dearly.
  for (int y = top + 2, floor = 0; y < baseY - 1; y += step, ++floor)
    for (int x = x1 + 2; x < x2 - 1; x += step)
      if ((x * 5 + y * 3 + floor) % 7 < 3) canvas.Put(x, y, window);
}

void Skyline(int x1, int x2, int baseY, int lowTop, int highTop, const std::vector<uint8_t>& walls,
             uint8_t window, Random& random, Canvas& canvas) {
  for (int x = x1; x < x2;) {
    // Rows count downwards, so `highTop` is the smaller number and comes first.
    int width = random.Between(6, 14), top = random.Between(highTop, lowTop);
    uint8_t wall = walls[random.Below(static_cast<int>(walls.size()))];
    Building(x, top, std::min(x + width, x2), baseY, wall, window, 3 + random.Below(2), canvas);
    // A building covers x to x + width inclusive: an extra 0 lets the next one overlap its last
    // column, 1 sets them side by side, 2 leaves one column open.
    x += width + random.Below(3);
  }
}

void Dome(int cx, int baseY, int radius, uint8_t colour, Canvas& canvas) {
  for (int y = 0; y <= radius; ++y) {
    // Half the chord of the circle at this height, rounded: radius 5 gives 5 at the base, 4 three
    // rows up and 0, a single pixel, at the top.
    int half = static_cast<int>(std::sqrt(double(radius * radius - y * y)) + 0.5);
    canvas.HLine(cx - half, cx + half, baseY - y, colour);
  }
}

void OnionDome(int cx, int baseY, int halfWidth, int height, uint8_t colour, Canvas& canvas) {
  for (int i = 0; i < height; ++i) {
    double t = double(i) / height;  // 0 at the base, 1 at the tip
    // Swells from 0.6 at the base to 1.05, where both branches meet, then shrinks almost to
    // nothing. With halfWidth 10 and height 20, row 0 is 6 wide to each side, row 8 is 10 and row
    // 19 is 1.
    double bulge = t < 0.45 ? 0.6 + t : 1.05 - (t - 0.45) * 1.9;
    int half = std::max(0, static_cast<int>(halfWidth * bulge + 0.5));
    canvas.HLine(cx - half, cx + half, baseY - i, colour);
  }
  canvas.VLine(cx, baseY - height - 3, baseY - height, colour);
}

void Spire(int cx, int top, int baseY, int halfWidth, uint8_t colour, Canvas& canvas) {
  canvas.Triangle(cx, top, halfWidth, baseY, colour);
}

// --- trees ---

void Conifer(int x, int baseY, int height, uint8_t colour, Canvas& canvas) {
  canvas.Triangle(x, baseY - height, std::max(2, height / 3), baseY - 1, colour);
  canvas.VLine(x, baseY - 1, baseY, colour);
}

void Palm(int x, int baseY, int height, uint8_t trunk, uint8_t leaves, Canvas& canvas) {
  for (int i = 0; i < height; ++i) canvas.Put(x + i / 6, baseY - i, trunk);
  // The crown sits one row above the last trunk pixel and follows the trunk's lean of one column
  // per six rows.
  int tx = x + height / 6, ty = baseY - height;
  for (int d = -1; d <= 1; d += 2) {
    canvas.Line(tx, ty, tx + d * 7, ty + 3, leaves);
    canvas.Line(tx, ty, tx + d * 5, ty - 2, leaves);
    canvas.Line(tx, ty + 1, tx + d * 6, ty + 5, leaves);
  }
}

void Acacia(int x, int baseY, int height, uint8_t trunk, uint8_t crown, Canvas& canvas) {
  canvas.VLine(x, baseY - height + 3, baseY, trunk);
  // The two boughs end one row under the crown and carry it, since the trunk itself stops a row
  // lower.
  canvas.Line(x, baseY - height / 2, x - 4, baseY - height + 2, trunk);
  canvas.Line(x, baseY - height / 2, x + 5, baseY - height + 2, trunk);
  canvas.HLine(x - 9, x + 10, baseY - height, crown);
  canvas.HLine(x - 7, x + 8, baseY - height - 1, crown);
  canvas.HLine(x - 8, x + 9, baseY - height + 1, crown);
}

void RoundTree(int x, int baseY, int radius, uint8_t trunk, uint8_t crown, Canvas& canvas) {
  canvas.VLine(x, baseY - radius, baseY, trunk);
  // Painted over the trunk, whose lower part stays visible: with radius 6 the crown's centre is 9
  // rows up and its lowest row 3 above the base.
  canvas.Disc(x, baseY - radius - radius / 2, radius, crown);
}

// --- people ---

void Crowd(int x1, int x2, int top, const std::vector<uint8_t>& coats, uint8_t face, Random& random,
           Canvas& canvas) {
  for (int rank = 0; rank < 2; ++rank) {
    int y = top + rank * 4;
    // The inner loop moves x on, three columns a person, so coats in a rank touch. The second rank
    // stands four rows lower, just below the first one's coats, and two columns to the right.
    for (int x = x1 + rank * 2; x <= x2;) {
      // Neighbours often wear the same colour, which keeps the rows cheap to store.
      int group = random.Between(1, 3);
      uint8_t coat = coats[random.Below(static_cast<int>(coats.size()))];
      for (int i = 0; i < group && x <= x2; ++i, x += 3) {
        canvas.Put(x, y, face);
        canvas.FillRect(x - 1, y + 1, x + 1, y + 3, coat);
      }
    }
  }
}

void Boards(int x1, int x2, int top, const std::vector<uint8_t>& colours, uint8_t letters,
            Random& random, Canvas& canvas) {
  for (int x = x1; x < x2;) {
    int width = random.Between(26, 44);
    uint8_t colour = colours[random.Below(static_cast<int>(colours.size()))];
    // Ending at width - 2 leaves one column open before the next board.
    canvas.FillRect(x, top, std::min(x + width - 2, x2), kHeight - 1, colour);
    for (int i = x + 4; i < std::min(x + width - 6, x2); i += random.Between(3, 6))
      canvas.HLine(i, i + random.Between(1, 2), top + 2, letters);
    x += width;
  }
}

void Flag(int x, int baseY, int height, uint8_t pole, const FlagPattern& rows,
          const std::vector<uint8_t>& colours, Canvas& canvas) {
  canvas.VLine(x, baseY - height, baseY, pole);
  // Each character of the pattern is a digit used as an index into `colours`, unchecked, so the
  // list needs an entry for the highest digit in use.
  for (int row = 0; row < 6; ++row)
    for (int column = 0; column < 8; ++column)
      canvas.Put(x + 1 + column, baseY - height + row, colours[rows[row][column] - '0']);
}

void Spectators(const HillLayout& layout, int x1, int top, const std::vector<uint8_t>& coats,
                uint8_t face, uint8_t pole, const FlagPattern& flag,
                const std::vector<uint8_t>& flagColours, Random& random, Canvas& canvas) {
  int end = GroundEnd(layout, top) - 2;
  Crowd(x1, end, top, coats, face, random, canvas);
  // Flags are set from the right end leftwards. With x1 = 80 and end = 200 they stand at 188 and
  // 134; 80 would be too close to the start.
  for (int x = end - 12; x > x1 + 8; x -= 54) Flag(x, top, 18, pole, flag, flagColours, canvas);
}

// Finds the leftmost place where something `width` + 1 columns wide with its top at row `top`
// clears the snow by the depth of a viaduct arch.
int FitUnderHill(const HillLayout& layout, int width, int top, int from) {
  for (int x = std::max(from, layout.EdgeX() + 1); x + width < kWidth; ++x) {
    bool fits = true;
    for (int column = x; column <= x + width && fits; ++column)
      fits = layout.SnowBottom(column) + kArchDepth < top;
    if (fits) return x;
  }
  // Also the answer when nothing fits, so callers get no sign of failure.
  return from;
}

int GroundEnd(const HillLayout& layout, int top) {
  // The first column is taken without a test, so the result is at least EdgeX() + 1. From there x
  // advances while the next column's snow leaves row top - 1 free: for top 170, snow down to row
  // 168 passes and 169 stops it.
  int x = layout.EdgeX() + 1;
  while (x < kWidth - 1 && layout.SnowBottom(x + 1) < top - 1) ++x;
  return x;
}

}  // namespace hillgen
