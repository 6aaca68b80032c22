// SPDX-License-Identifier: GPL-2.0-or-later
// The VGA256 driver file of the graphics library: its layout, the mode's default colour table
// and the check the library makes when it loads the file.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc/vga.h"

namespace pc::driver_file {

// Layout (all numbers little-endian):
//   0  8 bytes  "SKYLBGI" and Ctrl-Z, so TYPE on the file stops there
//   8  u16      format version (kVersion)
//  10  u16 x 3  width 320, height 200, colours 256
//  16  8 bytes  driver name "VGA256", zero-padded
//  24  768      default colour table: 256 x red, green, blue, 0..63
// 792  u32      FNV-1a hash of bytes 0..791
inline constexpr uint16_t kVersion = 1;
inline constexpr size_t kFileSize = 796;

using Palette = std::array<uint8_t, vga::kPaletteBytes>;

// The colour table the VGA BIOS sets for mode 13h: 16 EGA colours, 16 greys, then nine
// 24-step colour wheels (three brightnesses times three saturations), then 8 blacks.
Palette DefaultVgaPalette();
std::vector<uint8_t> Build();
// True when `bytes` is a valid driver file for this mode; its colour table goes to `palette`.
bool Parse(const std::vector<uint8_t>& bytes, Palette& palette);

}  // namespace pc::driver_file
