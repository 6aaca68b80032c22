// SPDX-License-Identifier: GPL-2.0-or-later
// Builds and checks the VGA256 driver file.
#include "pc/driver_file.h"

#include <algorithm>
#include <cstring>

namespace pc::driver_file {

namespace {

constexpr char kSignature[8] = {'S', 'K', 'Y', 'L', 'B', 'G', 'I', 0x1A};
constexpr char kName[8] = {'V', 'G', 'A', '2', '5', '6', 0, 0};
constexpr size_t kPaletteOffset = 24;
constexpr size_t kChecksumOffset = kPaletteOffset + vga::kPaletteBytes;

constexpr uint8_t kEgaColours[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                        {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                        {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
constexpr uint8_t kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
// The five levels of each wheel, lowest to highest: brightness high, medium, low, each at
// high, medium and low saturation.
constexpr uint8_t kWheelLevels[9][5] = {
    {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};

// Step s (0..23) of a wheel from blue over magenta, red, yellow, green and cyan back to blue,
// as level numbers 0..4 of red, green and blue.
std::array<int, 3> WheelStep(int s) {
  int phase = s / 4, rise = s % 4;
  switch (phase) {
    case 0: return {rise, 0, 4};       // blue to magenta: red rises
    case 1: return {4, 0, 4 - rise};   // magenta to red: blue falls
    case 2: return {4, rise, 0};       // red to yellow: green rises
    case 3: return {4 - rise, 4, 0};   // yellow to green: red falls
    case 4: return {0, 4, rise};       // green to cyan: blue rises
    default: return {0, 4 - rise, 4};  // cyan to blue: green falls
  }
}

uint32_t Fnv1a(const uint8_t* bytes, size_t count) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 16777619u;
  return hash;
}

void PutU16(std::vector<uint8_t>& out, size_t at, uint16_t value) {
  out[at] = value & 0xFF;
  out[at + 1] = value >> 8;
}

uint16_t GetU16(const std::vector<uint8_t>& in, size_t at) {
  return static_cast<uint16_t>(in[at] | (in[at + 1] << 8));
}

uint32_t GetU32(const std::vector<uint8_t>& in, size_t at) {
  return in[at] | (in[at + 1] << 8) | (in[at + 2] << 16) | (uint32_t{in[at + 3]} << 24);
}

}  // namespace

Palette DefaultVgaPalette() {
  Palette palette{};
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) palette[i * 3 + c] = kEgaColours[i][c];
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) palette[(16 + i) * 3 + c] = kGreys[i];
  for (int wheel = 0; wheel < 9; ++wheel)
    for (int step = 0; step < 24; ++step) {
      std::array<int, 3> levels = WheelStep(step);
      int entry = 32 + wheel * 24 + step;
      for (int c = 0; c < 3; ++c) palette[entry * 3 + c] = kWheelLevels[wheel][levels[c]];
    }
  return palette;  // entries 248..255 stay black
}

std::vector<uint8_t> Build() {
  std::vector<uint8_t> out(kFileSize, 0);
  std::memcpy(out.data(), kSignature, 8);
  PutU16(out, 8, kVersion);
  PutU16(out, 10, vga::kScreenWidth);
  PutU16(out, 12, vga::kScreenHeight);
  PutU16(out, 14, 256);
  std::memcpy(out.data() + 16, kName, 8);
  Palette palette = DefaultVgaPalette();
  std::copy(palette.begin(), palette.end(), out.begin() + kPaletteOffset);
  uint32_t hash = Fnv1a(out.data(), kChecksumOffset);
  for (int i = 0; i < 4; ++i) out[kChecksumOffset + i] = (hash >> (8 * i)) & 0xFF;
  return out;
}

bool Parse(const std::vector<uint8_t>& bytes, Palette& palette) {
  if (bytes.size() != kFileSize) return false;
  if (std::memcmp(bytes.data(), kSignature, 8) != 0) return false;
  if (std::memcmp(bytes.data() + 16, kName, 8) != 0) return false;
  if (GetU16(bytes, 8) != kVersion || GetU16(bytes, 10) != vga::kScreenWidth ||
      GetU16(bytes, 12) != vga::kScreenHeight || GetU16(bytes, 14) != 256)
    return false;
  if (GetU32(bytes, kChecksumOffset) != Fnv1a(bytes.data(), kChecksumOffset)) return false;
  if (std::any_of(bytes.begin() + kPaletteOffset, bytes.begin() + kChecksumOffset,
                  [](uint8_t v) { return v > 63; }))
    return false;
  std::copy(bytes.begin() + kPaletteOffset, bytes.begin() + kChecksumOffset, palette.begin());
  return true;
}

}  // namespace pc::driver_file
