// SPDX-License-Identifier: GPL-2.0-or-later
// Scenery shared by the hill pictures: the jump tower and in-run, what carries the snow (a
// wooded hill or a viaduct), ground and water, buildings, trees, sky, spectators and flags.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "canvas.h"
#include "layout.h"

namespace hillgen {

// A small deterministic random generator: every picture draws the same numbers each time.
class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  uint32_t Next();
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
  int Between(int low, int high) { return low + Below(high - low + 1); }

 private:
  uint32_t state_;
};

// Whether a disc (with a margin) lies wholly in free sky, away from the result panel.
bool SkySpotFree(const Canvas& canvas, int cx, int cy, int radius);
// The free sky spot for a disc nearest to (cx, cy); (cx, cy) itself when none is found.
std::array<int, 2> FindSkySpot(const Canvas& canvas, int cx, int cy, int radius);

// --- sky ---
void Stars(int count, uint8_t colour, int maxRow, Random& random, Canvas& canvas);
void Moon(int cx, int cy, int radius, uint8_t light, uint8_t sky, Canvas& canvas);
void FullMoon(int cx, int cy, int radius, uint8_t light, uint8_t spots, Canvas& canvas);
void Sun(int cx, int cy, int radius, uint8_t core, uint8_t halo, Canvas& canvas);
void Cloud(int x, int y, int width, uint8_t colour, Canvas& canvas);
// A few birds in flight, little wing strokes scattered around (x, y).
void Birds(int x, int y, int count, uint8_t colour, Random& random, Canvas& canvas);
// An airliner climbing away with its lights on.
void Airliner(int x, int y, uint8_t body, uint8_t light, Canvas& canvas);

// --- the hill ---
struct TowerStyle {
  uint8_t deck, deckEdge, frame, frameLight;
  enum Kind { kLattice, kConcrete, kTimber } kind = kLattice;
  int width = 22;     // columns the tower's shaft spans left of the edge
  int footRow = 199;  // where the tower stands
};
// The in-run deck up to the take-off edge, its top row the foot path itself, and its tower.
void PaintInrunAndTower(const HillLayout& layout, const TowerStyle& style, Canvas& canvas);
// A hill under the snow: wooded (pine tops along its upper edge) and earth below, to the bottom.
void PaintWoodedHill(const HillLayout& layout, uint8_t earth, uint8_t wood, uint8_t woodLight,
                     int woodDepth, Random& random, Canvas& canvas);
// The snow's underside in shade (its last rows), leaving the rows that catch landings white.
inline constexpr int kSnowKeptWhite = 16;
void ShadeSnow(const HillLayout& layout, uint8_t shade, Canvas& canvas);
// A viaduct under the snow: arches along its underside on piers standing on `groundRow`.
void PaintViaduct(const HillLayout& layout, uint8_t beam, uint8_t pier, int groundRow, int spacing,
                  Canvas& canvas);

// --- ground, water, buildings ---
void Ground(int top, uint8_t colour, Canvas& canvas);
void Water(int top, int bottom, uint8_t water, uint8_t glint, Random& random, Canvas& canvas);
// A block with lit windows every `step` columns and rows (no windows when step is 0).
void Building(int x1, int top, int x2, int baseY, uint8_t wall, uint8_t window, int step,
              Canvas& canvas);
// A row of blocks of random widths and heights between x1 and x2 on `baseY`.
void Skyline(int x1, int x2, int baseY, int lowTop, int highTop, const std::vector<uint8_t>& walls,
             uint8_t window, Random& random, Canvas& canvas);
void Dome(int cx, int baseY, int radius, uint8_t colour, Canvas& canvas);
void OnionDome(int cx, int baseY, int halfWidth, int height, uint8_t colour, Canvas& canvas);
void Spire(int cx, int top, int baseY, int halfWidth, uint8_t colour, Canvas& canvas);

// --- trees ---
void Conifer(int x, int baseY, int height, uint8_t colour, Canvas& canvas);
void Palm(int x, int baseY, int height, uint8_t trunk, uint8_t leaves, Canvas& canvas);
void Acacia(int x, int baseY, int height, uint8_t trunk, uint8_t crown, Canvas& canvas);
void RoundTree(int x, int baseY, int radius, uint8_t trunk, uint8_t crown, Canvas& canvas);

// --- people ---
// Two ranks of spectators from row `top` (8 rows) between x1 and x2: heads and coats in the given
// colours.
void Crowd(int x1, int x2, int top, const std::vector<uint8_t>& coats, uint8_t face, Random& random,
           Canvas& canvas);
// A flag of 8 x 6 pixels on a pole: `rows` spell it with '0'.. '9' indexing `colours`.
using FlagPattern = std::array<const char*, 6>;
// Advertising boards from row `top` to the bottom between x1 and x2.
void Boards(int x1, int x2, int top, const std::vector<uint8_t>& colours, uint8_t letters,
            Random& random, Canvas& canvas);
void Flag(int x, int baseY, int height, uint8_t pole, const FlagPattern& rows,
          const std::vector<uint8_t>& colours, Canvas& canvas);
// Spectators from row `top` to the bottom, from x1 to where the snow comes down, with flags.
void Spectators(const HillLayout& layout, int x1, int top, const std::vector<uint8_t>& coats,
                uint8_t face, uint8_t pole, const FlagPattern& flag,
                const std::vector<uint8_t>& flagColours, Random& random, Canvas& canvas);
// How far a viaduct's arches reach below the snow.
inline constexpr int kArchDepth = 9;
// The first column from `from` on where something `width` wide reaching up to row `top`
// stands clear below the snow (and a viaduct's arches); `from` when there is none.
int FitUnderHill(const HillLayout& layout, int width, int top, int from);
// The rightmost column up to which rows from `top` down lie below the snow.
int GroundEnd(const HillLayout& layout, int top);

}  // namespace hillgen
