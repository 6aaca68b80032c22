// SPDX-License-Identifier: GPL-2.0-or-later
// The fifteen hills as the game sets them up (its own table): K-point, start speed and fall
// factor, distance scale, where the take-off edge sits on the screen, the K-point line, the sky.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "state/hills.h"

namespace hillgen {

struct Rgb6 {  // a colour as the VGA colour table holds it, 0..63 per channel
  uint8_t r = 0, g = 0, b = 0;
};

struct HillParams {
  const char* city;
  int kValue;
  double speed, gravityFactor, distanceFactor;
  int edgeOffsetX, edgeOffsetY;
  int kx1, ky1, kx2, ky2;
  Rgb6 sky;

  int EdgeX() const { return edgeOffsetX + 34; }
  int FootRow() const { return 28 - edgeOffsetY; }  // the in-run foot path
};

inline constexpr std::array<const char*, 15> kCities{
    "Helsinki", "Frankfurt", "Monaco", "Casablanca", "Nairobi", "Cape Town", "Sao Paolo", "Caracas",
    "Kingston", "Seattle",   "Tokio",  "Bangkok",    "Sydney",  "Tel Aviv",  "Moscow"};

inline constexpr std::array<HillParams, 15> kHills = [] {
  std::array<HillParams, 15> hills{};
  for (std::size_t i = 0; i < hills.size(); ++i) {
    const jump::HillParameters& p = jump::kHillParameters[i];
    hills[i] = {kCities[i],       p.kValue,      p.speed,       p.gravityFactor,
                p.distanceFactor, p.edgeOffsetX, p.edgeOffsetY, p.kLineX1,
                p.kLineY1,        p.kLineX2,     p.kLineY2,     {p.skyRed, p.skyGreen, p.skyBlue}};
  }
  return hills;
}();

}  // namespace hillgen
