// SPDX-License-Identifier: GPL-2.0-or-later
// The fifteen hills' fixed numbers that make the simulation fit each hill picture: K-point,
// in-run speed, fall factor, metres per pixel line, take-off edge, prompt, K-point line, sky.
#pragma once
#include <array>
#include <cstdint>

namespace jump {

struct HillParameters {
  int16_t kValue;
  double speed;
  double gravityFactor;
  double distanceFactor;
  int16_t edgeOffsetX, edgeOffsetY;
  bool setsStartExtension;  // only a few hills lengthen the in-run, and only for later jumps
  int16_t readyX, readyY;
  int16_t kLineX1, kLineY1, kLineX2, kLineY2;
  uint8_t skyRed, skyGreen, skyBlue;
};

inline constexpr uint8_t kLongerInRun = 10;  // metres added to the in-run by those hills

inline constexpr std::array<HillParameters, 15> kHillParameters{{
    {121, 54, 1, 1, 0, 0, false, 112, 32, 233, 174, 229, 177, 4, 4, 38},
    {90, 44, 1.1, 1, 8, 0, true, 72, 24, 187, 139, 184, 142, 10, 10, 10},
    {181, 66, 1, 1.3, 0, 12, false, 112, 16, 271, 166, 267, 169, 3, 3, 21},
    {145, 57, 0.972, 1.2, 6, 4, false, 112, 24, 246, 155, 243, 158, 20, 10, 10},
    {130, 56, 1.21, 1.18, 19, 9, false, 96, 16, 235, 152, 232, 155, 2, 2, 0},
    {165, 66, 0.91, 1.3, 0, -7, false, 88, 32, 265, 152, 261, 155, 20, 0, 0},
    {78, 44, 0.95, 0.95, 13, -29, true, 72, 24, 191, 142, 188, 145, 4, 4, 25},
    {110, 48, 0.77, 1.02, -8, -9, false, 112, 32, 213, 154, 210, 157, 15, 0, 15},
    {125, 53, 0.91, 1.12, -1, -3, false, 64, 24, 224, 154, 221, 157, 1, 0, 1},
    {70, 32, 0.96, 0.95, 17, -21, true, 48, 32, 167, 145, 164, 148, 5, 25, 10},
    {176, 63, 1.11, 1.38, 18, 8, false, 112, 16, 268, 160, 264, 163, 20, 20, 20},
    {101, 48, 1, 0.975, 10, -2, false, 112, 32, 213, 154, 210, 157, 3, 0, 0},
    {86, 50, 1.1, 0.938, 13, -6, false, 96, 32, 207, 132, 204, 135, 0, 20, 15},
    {136, 56, 0.944, 1.16, -1, -1, false, 64, 24, 235, 151, 231, 154, 3, 3, 15},
    {150, 52, 0.98, 1.32, 26, 7, false, 104, 24, 247, 152, 244, 155, 22, 6, 6},
}};

}  // namespace jump
