// SPDX-License-Identifier: GPL-2.0-or-later
// The jumper figure, drawn at the jump state's hip point in one of three poses, or erased.
#pragma once
#include <cstdint>

namespace gfx {

inline constexpr uint8_t kFlightPose = 0;
inline constexpr uint8_t kRunOutPose = 1;
inline constexpr uint8_t kCrouchPose = 2;
void DrawJumper(bool visible, uint8_t pose);

}  // namespace gfx
