// The fifteen hills as the game sets them up: K-point, start speed and fall factor, distance
// scale, where the take-off edge sits on the screen, the K-point line and the sky colour.
#pragma once
#include <array>
#include <cstdint>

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

inline constexpr std::array<HillParams, 15> kHills{{
    {"Helsinki", 121, 54, 1, 1, 0, 0, 233, 174, 229, 177, {4, 4, 38}},
    {"Frankfurt", 90, 44, 1.1, 1, 8, 0, 187, 139, 184, 142, {10, 10, 10}},
    {"Monaco", 181, 66, 1, 1.3, 0, 12, 271, 166, 267, 169, {3, 3, 21}},
    {"Casablanca", 145, 57, 0.972, 1.2, 6, 4, 246, 155, 243, 158, {20, 10, 10}},
    {"Nairobi", 130, 56, 1.21, 1.18, 19, 9, 235, 152, 232, 155, {2, 2, 0}},
    {"Cape Town", 165, 66, 0.91, 1.3, 0, -7, 265, 152, 261, 155, {20, 0, 0}},
    {"Sao Paolo", 78, 44, 0.95, 0.95, 13, -29, 191, 142, 188, 145, {4, 4, 25}},
    {"Caracas", 110, 48, 0.77, 1.02, -8, -9, 213, 154, 210, 157, {15, 0, 15}},
    {"Kingston", 125, 53, 0.91, 1.12, -1, -3, 224, 154, 221, 157, {1, 0, 1}},
    {"Seattle", 70, 32, 0.96, 0.95, 17, -21, 167, 145, 164, 148, {5, 25, 10}},
    {"Tokio", 176, 63, 1.11, 1.38, 18, 8, 268, 160, 264, 163, {20, 20, 20}},
    {"Bangkok", 101, 48, 1, 0.975, 10, -2, 213, 154, 210, 157, {3, 0, 0}},
    {"Sydney", 86, 50, 1.1, 0.938, 13, -6, 207, 132, 204, 135, {0, 20, 15}},
    {"Tel Aviv", 136, 56, 0.944, 1.16, -1, -1, 235, 151, 231, 154, {3, 3, 15}},
    {"Moscow", 150, 52, 0.98, 1.32, 26, 7, 247, 152, 244, 155, {22, 6, 6}},
}};

}  // namespace hillgen
