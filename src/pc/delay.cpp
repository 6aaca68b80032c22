// SPDX-License-Identifier: GPL-2.0-or-later
// Delay on the emulated clock.
#include "pc/delay.h"

#include <cstdint>

#include "pc/private/emulated_clock.h"

namespace pc::delay {

void Wait(int milliseconds) {
  if (milliseconds <= 0) return;
  detail::clock::SleepUntil(detail::clock::Now() + int64_t{milliseconds} * 1000);
}

}  // namespace pc::delay
