// SPDX-License-Identifier: GPL-2.0-or-later
// The synthetic hill picture of the jump tests.
#include "support/synthetic_hill.h"

#include <algorithm>
#include <vector>

#include "state/hills.h"

namespace jump_test {

namespace {

constexpr int kWidth = 320, kHeight = 200;
constexpr int kInRunColour = 8;
constexpr int kSlopeColour = 11;
constexpr int kOutRunRow = 190;

std::vector<uint8_t> Pixels(int hill) {
  const jump::HillParameters& row = jump::kHillParameters[hill];
  const int edgeX = row.edgeOffsetX + 34, edgeY = 28 - row.edgeOffsetY;
  std::vector<uint8_t> pixels(kWidth * kHeight, 0);
  for (int x = 0; x < kWidth; ++x) {
    int top = 0, colour = kSlopeColour;
    if (x <= edgeX) {
      top = edgeY + 1;  // the in-run lies just under the foot point
      colour = kInRunColour;
    } else {
      top = std::min(edgeY + 1 + (x - edgeX) * 7 / 10, kOutRunRow);
    }
    for (int y = top; y < kHeight; ++y) pixels[y * kWidth + x] = static_cast<uint8_t>(colour);
  }
  return pixels;
}

void Encode(const std::vector<uint8_t>& pixels, std::string& out) {
  for (size_t i = 0; i < pixels.size();) {
    size_t run = 1;
    while (i + run < pixels.size() && run < 63 && pixels[i + run] == pixels[i]) ++run;
    if (run > 1 || pixels[i] >= 0xC0) out += static_cast<char>(0xC0 | run);
    out += static_cast<char>(pixels[i]);
    i += run;
  }
}

}  // namespace

std::string SyntheticHillPicture(int hill) {
  std::string file(128, '\0');
  Encode(Pixels(hill), file);
  file += '\x0C';
  for (int entry = 0; entry < 256; ++entry) {
    // Distinct greys and colours: entry e as (4e, 255 - e, e * 7) modulo 256.
    file += static_cast<char>((entry * 4) & 0xFF);
    file += static_cast<char>(255 - entry);
    file += static_cast<char>((entry * 7) & 0xFF);
  }
  return file;
}

}  // namespace jump_test
