// The shared scenery pieces; all go through Canvas::Put, so none lands on the jumper's space.
#include "scenery.h"

#include <algorithm>
#include <cmath>

namespace hillgen {

uint32_t Random::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

int ClearSpaceTop(const HillLayout& layout, const Canvas& canvas, int x) {
  int y = x > layout.EdgeX() ? layout.Surface(x) : layout.FootRow();
  while (y > 0 && canvas.IsKeptClear(x, y - 1)) --y;
  return y;
}

int SkyFloor(const HillLayout& layout, const Canvas& canvas, int x1, int x2) {
  int floor = kHeight;
  for (int x = std::max(x1, 0); x <= std::min(x2, kWidth - 1); ++x)
    floor = std::min(floor, ClearSpaceTop(layout, canvas, x));
  return floor - 1;
}

void PaintInrunAndTower(const HillLayout& layout, const TowerStyle& style, Canvas& canvas) {
  int edge = layout.EdgeX(), deckRow = layout.FootRow() + 1;
  int left = edge - style.width;
  // The shaft first, the deck on top: the deck's upper row is the in-run track.
  for (int y = deckRow + 3; y <= style.footRow; ++y) {
    int spread = (y - deckRow) / 8;  // the tower widens towards its foot
    int x1 = left - spread, x2 = edge - 2 + spread / 3;
    switch (style.kind) {
      case TowerStyle::kConcrete:
        canvas.HLine(x1, x2, y, style.frame);
        canvas.HLine(x2 - 2, x2, y, style.frameLight);
        break;
      case TowerStyle::kTimber:
        canvas.Put(x1, y, style.frame), canvas.Put(x1 + 1, y, style.frame);
        canvas.Put(x2, y, style.frame), canvas.Put(x2 - 1, y, style.frame);
        if ((y - deckRow) % 12 == 0) canvas.HLine(x1, x2, y, style.frameLight);
        break;
      case TowerStyle::kLattice: {
        canvas.Put(x1, y, style.frame), canvas.Put(x2, y, style.frame);
        int phase = (y - deckRow) % 16, width = x2 - x1;
        canvas.Put(x1 + phase * width / 16, y, style.frameLight);
        canvas.Put(x2 - phase * width / 16, y, style.frameLight);
        if (phase == 0) canvas.HLine(x1, x2, y, style.frame);
        break;
      }
    }
  }
  for (int x = 0; x <= edge; ++x) {
    canvas.Paint(x, deckRow, style.deck);
    canvas.Paint(x, deckRow + 1, style.deckEdge);
    canvas.Paint(x, deckRow + 2, style.deckEdge);
  }
  // The table's front face drops to the knoll.
  for (int y = deckRow; y < layout.Surface(edge + 1); ++y) canvas.Paint(edge, y, style.deckEdge);
}

void PaintHillside(const HillLayout& layout, uint8_t ground, uint8_t trees, int treeDepth,
                   Random& random, Canvas& canvas) {
  int edge = layout.EdgeX();
  int top = layout.SnowBottom(edge + 1) + 1;
  int line = 0;
  for (int x = 0; x < kWidth; ++x) {
    int under = x > edge ? layout.SnowBottom(x) + 1 : top + (edge - x) / 3;
    if (x % 3 == 0) line = random.Between(0, 3);
    for (int y = under; y < kHeight; ++y)
      canvas.Put(x, y, y < under + treeDepth + line ? trees : ground);
  }
}

void Stars(int count, uint8_t colour, int maxRow, Random& random, Canvas& canvas) {
  for (int i = 0; i < count; ++i) {
    int x = random.Below(kWidth), y = random.Below(maxRow);
    if (canvas.At(x, y) == kSky) canvas.Put(x, y, colour);
  }
}

void Moon(int cx, int cy, int radius, uint8_t light, uint8_t shade, Canvas& canvas) {
  canvas.Disc(cx, cy, radius, light);
  canvas.Disc(cx + radius / 2, cy - radius / 3, radius * 2 / 3, shade);
}

void Crowd(int x1, int x2, int top, const std::vector<uint8_t>& coats, uint8_t face,
           Random& random, Canvas& canvas) {
  for (int row = top; row < kHeight; row += 4) {
    int offset = (row / 4) % 2 * 2;
    for (int x = x1 + offset; x <= x2; x += 4) {
      uint8_t coat = coats[random.Below(static_cast<int>(coats.size()))];
      canvas.Put(x, row, face);
      canvas.FillRect(x - 1, row + 1, x + 1, std::min(row + 3, kHeight - 1), coat);
    }
  }
}

void Flag(int x, int baseY, int height, uint8_t pole, const std::vector<uint8_t>& stripes,
          Canvas& canvas) {
  canvas.VLine(x, baseY - height, baseY, pole);
  int rows = static_cast<int>(stripes.size());
  for (int i = 0; i < 6; ++i) canvas.HLine(x + 1, x + 8, baseY - height + i, stripes[i * rows / 6]);
}

void Conifer(int x, int baseY, int height, uint8_t colour, Canvas& canvas) {
  canvas.Triangle(x, baseY - height, std::max(2, height / 3), baseY - 1, colour);
  canvas.VLine(x, baseY - 1, baseY, colour);
}

void Palm(int x, int baseY, int height, uint8_t trunk, uint8_t leaves, Canvas& canvas) {
  for (int i = 0; i < height; ++i) canvas.Put(x + i / 6, baseY - i, trunk);
  int tx = x + height / 6, ty = baseY - height;
  for (int d = -1; d <= 1; d += 2) {
    canvas.Line(tx, ty, tx + d * 7, ty + 3, leaves);
    canvas.Line(tx, ty, tx + d * 5, ty - 2, leaves);
    canvas.Line(tx, ty + 1, tx + d * 6, ty + 5, leaves);
  }
}

void Building(int x1, int top, int x2, int baseY, uint8_t wall, uint8_t window, int step,
              Canvas& canvas) {
  canvas.FillRect(x1, top, x2, baseY, wall);
  if (step <= 0) return;
  for (int y = top + 2; y < baseY - 1; y += step)
    for (int x = x1 + 2; x < x2 - 1; x += step) canvas.Put(x, y, window);
}

}  // namespace hillgen
