// Scenery shared by the hill pictures: the jump tower and in-run, the hillside under the snow,
// spectators and flags, buildings, trees, stars, sun and moon.
#pragma once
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

// The top row of the space kept clear for the jumper above the slope in column x: scenery in
// the sky must stay above it.
int ClearSpaceTop(const HillLayout& layout, const Canvas& canvas, int x);
// The lowest row over columns x1..x2 on which scenery standing in the sky can rest.
int SkyFloor(const HillLayout& layout, const Canvas& canvas, int x1, int x2);

struct TowerStyle {
  uint8_t deck, deckEdge, frame, frameLight;
  enum Kind { kLattice, kConcrete, kTimber } kind = kLattice;
  int width = 22;      // columns the tower's shaft spans left of the edge
  int footRow = 199;   // where the tower stands
};
// The in-run deck along the foot path's ground row up to the take-off edge, and its tower.
void PaintInrunAndTower(const HillLayout& layout, const TowerStyle& style, Canvas& canvas);

// Fills everything below the snow body (and under the in-run) with the hillside colour, with
// an irregular tree line `treeDepth` rows under the snow.
void PaintHillside(const HillLayout& layout, uint8_t ground, uint8_t trees, int treeDepth,
                   Random& random, Canvas& canvas);

void Stars(int count, uint8_t colour, int maxRow, Random& random, Canvas& canvas);
void Moon(int cx, int cy, int radius, uint8_t light, uint8_t shade, Canvas& canvas);

// A crowd along rows top..bottom between x1 and x2: heads and coats in the given colours.
void Crowd(int x1, int x2, int top, const std::vector<uint8_t>& coats, uint8_t face,
           Random& random, Canvas& canvas);
void Flag(int x, int baseY, int height, uint8_t pole, const std::vector<uint8_t>& stripes,
          Canvas& canvas);
void Conifer(int x, int baseY, int height, uint8_t colour, Canvas& canvas);
void Palm(int x, int baseY, int height, uint8_t trunk, uint8_t leaves, Canvas& canvas);
// A block with rows of lit windows every `step` rows and columns.
void Building(int x1, int top, int x2, int baseY, uint8_t wall, uint8_t window, int step,
              Canvas& canvas);

}  // namespace hillgen
