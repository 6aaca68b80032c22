// SPDX-License-Identifier: GPL-2.0-or-later
// The PC's key codes in their two widths. A key read returns 8-bit codes (`keycode`): a plain
// key is its character, an extended key is 0 followed by its 8-bit scan code. The keyboard
// buffer holds 16-bit words (`bufferword`): a plain key is its character, an extended key its
// scan code in the high byte with the low byte 0. Devices type buffer words; the game reads codes.
#pragma once
#include <cstdint>

namespace pc::keycode {

inline constexpr uint8_t kEsc = 27;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kScanUp = 72;
inline constexpr uint8_t kScanDown = 80;
inline constexpr uint8_t kScanLeft = 75;
inline constexpr uint8_t kScanRight = 77;
inline constexpr uint8_t kScanHome = 71;
inline constexpr uint8_t kScanEnd = 79;
inline constexpr uint8_t kScanDelete = 83;
inline constexpr uint8_t kScanF10 = 68;

}  // namespace pc::keycode

namespace pc::bufferword {

constexpr uint16_t Extended(uint8_t scanCode) { return static_cast<uint16_t>(scanCode << 8); }
inline constexpr uint16_t kUp = Extended(keycode::kScanUp);
inline constexpr uint16_t kDown = Extended(keycode::kScanDown);
inline constexpr uint16_t kLeft = Extended(keycode::kScanLeft);
inline constexpr uint16_t kRight = Extended(keycode::kScanRight);
inline constexpr uint16_t kHome = Extended(keycode::kScanHome);
inline constexpr uint16_t kEnd = Extended(keycode::kScanEnd);
inline constexpr uint16_t kDelete = Extended(keycode::kScanDelete);
// Keys the game has no use for: they reach the buffer all the same.
inline constexpr uint16_t kInsert = Extended(82);
inline constexpr uint16_t kPageUp = Extended(73);
inline constexpr uint16_t kPageDown = Extended(81);
// F1..F10 have the scan codes 59..68.
constexpr uint16_t F(int n) { return Extended(static_cast<uint8_t>(58 + n)); }
static_assert(F(10) == Extended(keycode::kScanF10));

}  // namespace pc::bufferword
