// SPDX-License-Identifier: GPL-2.0-or-later
// The picture being painted: 320x200 palette indices, the 256-colour palette, and the mask of
// pixels that must stay sky because the jumper can pass there.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "hill_table.h"

namespace hillgen {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 200;

// Colour indices with a meaning for the game.
inline constexpr uint8_t kSky = 0;
inline constexpr uint8_t kKLine = 6;
inline constexpr uint8_t kSnow = 11;

class Canvas {
 public:
  explicit Canvas(Rgb6 sky);

  // A palette entry from 16 upwards for this colour (the same entry for the same colour).
  uint8_t Colour(Rgb6 colour);
  const std::array<Rgb6, 256>& Palette() const { return palette_; }
  // Renumbers the entries Colour handed out once the picture is painted: the most used colour
  // first, equal counts in the order of their red, green and blue values. The entries then
  // depend on the picture alone, not on the order in which the painting asked for its colours
  // (within one call's arguments that order is the compiler's), and the colours of most pixels
  // stay below 192, which the PCX format writes in one byte.
  void NumberColoursByUse();

  uint8_t At(int x, int y) const { return pixels_[y * kWidth + x]; }
  const std::array<uint8_t, kWidth * kHeight>& Pixels() const { return pixels_; }

  // Scenery painting: pixels off the screen, kept clear or locked are left alone.
  void Put(int x, int y, uint8_t colour);
  void FillRect(int x1, int y1, int x2, int y2, uint8_t colour);
  void HLine(int x1, int x2, int y, uint8_t colour) { FillRect(x1, y, x2, y, colour); }
  void VLine(int x, int y1, int y2, uint8_t colour) { FillRect(x, y1, x, y2, colour); }
  void Line(int x1, int y1, int x2, int y2, uint8_t colour);
  void Disc(int cx, int cy, int radius, uint8_t colour);
  // A filled polygon, scanned row by row (points in order around it).
  void Polygon(const std::vector<std::array<int, 2>>& points, uint8_t colour);
  // A filled triangle standing on row `baseY`, apex at (apexX, apexY).
  void Triangle(int apexX, int apexY, int halfWidth, int baseY, uint8_t colour);

  // The hill's own painting: ignores the masks.
  void Paint(int x, int y, uint8_t colour);

  // Scenery behind the hill shows only below its outline (the slope and the in-run deck):
  // above it is the sky, where only sky things (sun, moon, stars, clouds) are painted.
  void SetOutline(const std::array<int, kWidth>& firstGroundRow) {
    outline_ = firstGroundRow;
    behindHill_ = true;
  }
  bool BehindHill() const { return behindHill_; }
  void SetBehindHill(bool behind) { behindHill_ = behind; }

  void KeepClear(int x, int y);
  bool IsKeptClear(int x, int y) const { return clear_[y * kWidth + x]; }
  void Lock(int x, int y);  // the slope body: scenery never paints over it
  bool IsLocked(int x, int y) const { return locked_[y * kWidth + x]; }
  size_t ClippedPixels() const { return clipped_; }

 private:
  std::array<uint8_t, kWidth * kHeight> pixels_{};
  std::array<bool, kWidth * kHeight> clear_{};
  std::array<bool, kWidth * kHeight> locked_{};
  std::array<Rgb6, 256> palette_{};
  std::array<int, kWidth> outline_{};
  bool behindHill_ = false;
  int nextColour_ = 16;
  size_t clipped_ = 0;
};

// While one lives, painting goes into the sky above the hill's outline too.
class SkyLayer {
 public:
  explicit SkyLayer(Canvas& canvas) : canvas_(canvas), behind_(canvas.BehindHill()) {
    canvas.SetBehindHill(false);
  }
  ~SkyLayer() { canvas_.SetBehindHill(behind_); }
  SkyLayer(const SkyLayer&) = delete;
  SkyLayer& operator=(const SkyLayer&) = delete;

 private:
  Canvas& canvas_;
  bool behind_;
};

inline bool OnScreen(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }

}  // namespace hillgen
