// SPDX-License-Identifier: GPL-2.0-or-later
// The hill picture loader: the current hill's PCX file into the picture buffer, decoded onto
// the graphics screen, its colour table last.
#pragma once
#include <cstdint>

namespace gfx {

inline constexpr int kPictureBufferSize = 12000;

// The 12,000-byte picture buffer, allocated once at start-up.
extern uint8_t* pictureBuffer;
void LoadHillPicture();

}  // namespace gfx
