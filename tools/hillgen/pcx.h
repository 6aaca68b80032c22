// SPDX-License-Identifier: GPL-2.0-or-later
// Writes a picture as a ZSoft PCX file: version 5 header, run-length encoded 8-bit pixels,
// the 12 marker and the 256-colour palette, the way the game's loader reads it.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "canvas.h"

namespace hillgen {

std::vector<uint8_t> EncodePcx(const std::array<uint8_t, kWidth * kHeight>& pixels,
                               const std::array<Rgb6, 256>& palette);

}  // namespace hillgen
