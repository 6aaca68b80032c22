// SPDX-License-Identifier: GPL-2.0-or-later
// What the records screens share beyond the shell's writing helpers: their colours and a
// number in a field at a window position.
#pragma once
#include "pc/console.h"
#include "state/screen_writing.h"

namespace records {

// Text colours of the records screens; 16 and more blink.
inline constexpr int kLightGrey = 7;
inline constexpr int kLightCyan = 11;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;
inline constexpr int kBlinkingLightCyan = 27;
inline constexpr int kBlinkingWhite = 31;

inline void WriteNumberAt(int column, int row, long value, int width) {
  pc::console::CursorTo(column, row);
  shell::WriteNumber(value, width);
}

}  // namespace records
