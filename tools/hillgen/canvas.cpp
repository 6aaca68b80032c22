// SPDX-License-Identifier: GPL-2.0-or-later
// Painting primitives for the scenery; every one goes through Put, which honours the masks.
#include "canvas.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <tuple>

namespace hillgen {
namespace {

// The VGA's default colours 0..15: the panels, the figure, the trail and the captions use
// them. Entry 11 becomes snow, the slope's colour; entry 0 is the sky.
constexpr std::array<Rgb6, 16> kBaseColours{{{0, 0, 0},
                                             {0, 0, 42},
                                             {0, 42, 0},
                                             {0, 42, 42},
                                             {42, 0, 0},
                                             {42, 0, 42},
                                             {42, 21, 0},
                                             {42, 42, 42},
                                             {21, 21, 21},
                                             {21, 21, 63},
                                             {21, 63, 21},
                                             {46, 53, 62},
                                             {63, 21, 21},
                                             {63, 21, 63},
                                             {63, 63, 21},
                                             {63, 63, 63}}};

}  // namespace

// The zeroed pixels_ already mean kSky, so a new canvas is all sky. The sky goes in after the base
// colours, which would otherwise overwrite entry 0 with black.
Canvas::Canvas(Rgb6 sky) {
  std::copy(kBaseColours.begin(), kBaseColours.end(), palette_.begin());
  palette_[kSky] = sky;
  // The panels' inner frame (entry 1) must show against the sky that fills them.
  auto distance = [](Rgb6 a, Rgb6 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  };
  // The distance is the sum of the channel differences: against (0, 0, 42), a sky of (4, 8, 30)
  // gives 24 and keeps the entry, while (4, 8, 31) gives 23 and replaces it.
  if (distance(palette_[1], sky) < 24) palette_[1] = {16, 24, 63};
}

uint8_t Canvas::Colour(Rgb6 colour) {
  // The search starts at 16, so scenery asking for exactly the snow's colour gets an entry of its
  // own and never index 11.
  for (int i = 16; i < nextColour_; ++i)
    if (palette_[i].r == colour.r && palette_[i].g == colour.g && palette_[i].b == colour.b)
      return static_cast<uint8_t>(i);
  if (nextColour_ > 255) throw std::runtime_error("palette full");
  palette_[nextColour_] = colour;
  return static_cast<uint8_t>(nextColour_++);
}

void Canvas::NumberColoursByUse() {
  std::array<size_t, 256> uses{};
  for (uint8_t pixel : pixels_) ++uses[pixel];
  std::vector<int> order;
  for (int i = 16; i < nextColour_; ++i) order.push_back(i);
  auto key = [&](int i) {
    const Rgb6& c = palette_[i];
    // The complement turns the largest count into the smallest key, so an ascending sort puts it
    // first. Colour hands out no colour twice, so no two keys are equal and the result is the same
    // with an unstable sort.
    return std::make_tuple(~uses[i], c.r, c.g, c.b);
  };
  std::sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
  std::array<uint8_t, 256> renumbered{};
  // Entries below 16 map to themselves and keep their fixed meanings. Indices a caller still holds
  // from Colour are stale after this call.
  for (int i = 0; i < 256; ++i) renumbered[i] = static_cast<uint8_t>(i);
  // The palette is rewritten in place, so the colours are read from a copy: if entry 18 is used
  // most, entry 16 takes its colour before entry 18 is itself refilled.
  const std::array<Rgb6, 256> old = palette_;
  for (size_t n = 0; n < order.size(); ++n) {
    renumbered[order[n]] = static_cast<uint8_t>(16 + n);
    palette_[16 + n] = old[order[n]];
  }
  for (uint8_t& pixel : pixels_) pixel = renumbered[pixel];
}

void Canvas::Paint(int x, int y, uint8_t colour) {
  if (OnScreen(x, y)) pixels_[y * kWidth + x] = colour;
}

void Canvas::Put(int x, int y, uint8_t colour) {
  // These refusals come first and are not counted, so clipped_ counts only pixels that the
  // keep-clear mask alone stopped. The outline row itself may be painted: with an outline at 120,
  // row 119 is refused and row 120 is not.
  if (!OnScreen(x, y) || locked_[y * kWidth + x] || (behindHill_ && y < outline_[x])) return;
  if (clear_[y * kWidth + x]) {
    ++clipped_;
    return;
  }
  pixels_[y * kWidth + x] = colour;
}

void Canvas::KeepClear(int x, int y) {
  if (OnScreen(x, y)) clear_[y * kWidth + x] = true;
}

void Canvas::Lock(int x, int y) {
  if (OnScreen(x, y)) locked_[y * kWidth + x] = true;
}

void Canvas::FillRect(int x1, int y1, int x2, int y2, uint8_t colour) {
  // Both corners are included, in either order; HLine and VLine rely on equal coordinates giving
  // one row or column.
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) Put(x, y, colour);
}

void Canvas::Line(int x1, int y1, int x2, int y2, uint8_t colour) {
  int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    Put(x1, y1, colour);
    if (x1 == x2 && y1 == y2) return;
    // Both tests use the same doubled error, so one pass can step diagonally. From (0, 0) to (4,
    // 2) the pixels are (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2).
    int twice = 2 * error;
    if (twice >= dy) error += dy, x1 += sx;
    if (twice <= dx) error += dx, y1 += sy;
  }
}

void Canvas::Disc(int cx, int cy, int radius, uint8_t colour) {
  // The added radius rounds the rim: for radius 2 the limit is 6, which lets in (2, 1) at 5 but
  // not (2, 2) at 8.
  for (int y = -radius; y <= radius; ++y)
    for (int x = -radius; x <= radius; ++x)
      if (x * x + y * y <= radius * radius + radius) Put(cx + x, cy + y, colour);
}

void Canvas::Polygon(const std::vector<std::array<int, 2>>& points, uint8_t colour) {
  int top = kHeight, bottom = -1;
  for (auto& p : points) top = std::min(top, p[1]), bottom = std::max(bottom, p[1]);
  for (int y = std::max(top, 0); y <= std::min(bottom, kHeight - 1); ++y) {
    std::vector<double> crossings;
    // Scanning at half rows never meets an integer corner, so level edges are skipped, the
    // division below is never by zero and the crossings come in pairs.
    double scan = y + 0.5;
    for (size_t i = 0; i < points.size(); ++i) {
      auto& a = points[i];
      auto& b = points[(i + 1) % points.size()];
      if ((a[1] <= scan) == (b[1] <= scan)) continue;
      crossings.push_back(a[0] + (scan - a[1]) * (b[0] - a[0]) / double(b[1] - a[1]));
    }
    std::sort(crossings.begin(), crossings.end());
    // The right end is left out: the square from (0, 0) to (4, 4) fills columns and rows 0 to 3,
    // one less each way than FillRect.
    for (size_t i = 0; i + 1 < crossings.size(); i += 2)
      for (int x = int(crossings[i] + 0.5); x < int(crossings[i + 1] + 0.5); ++x) Put(x, y, colour);
  }
}

void Canvas::Triangle(int apexX, int apexY, int halfWidth, int baseY, uint8_t colour) {
  // At least 1, so that an apex on the base row does not divide by zero.
  int height = std::max(baseY - apexY, 1);
  for (int y = apexY; y <= baseY; ++y) {
    int half = halfWidth * (y - apexY) / height;
    HLine(apexX - half, apexX + half, y, colour);
  }
}

}  // namespace hillgen
