// SPDX-License-Identifier: GPL-2.0-or-later
// The speed calibration's arithmetic: two clock hundredths compared across the wrap at the full
// second, and the slowing rate chosen from the elapsed time (the faster, the more delay).
#pragma once
#include <array>
#include <cstdint>

namespace gfx {

struct SpeedTiming {
  uint16_t start, end;  // end has 100 added when the second turned over
  uint8_t elapsed;      // hundredths of a second
};

// Only the hundredths are compared, with one correction for the wrap at the full second.
constexpr SpeedTiming TimingOf(uint16_t start, uint16_t end) {
  if (start > end) end = static_cast<uint16_t>(end + 100);
  return {start, end, static_cast<uint8_t>(end - start)};
}

inline constexpr std::array<uint8_t, 13> kRateByElapsed{20, 15, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};

// 12 hundredths and more give no delay at all.
constexpr uint8_t SlowingRateFor(uint8_t elapsed) {
  return kRateByElapsed[elapsed < kRateByElapsed.size() ? elapsed : kRateByElapsed.size() - 1];
}

}  // namespace gfx
