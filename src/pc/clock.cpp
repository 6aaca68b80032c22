// SPDX-License-Identifier: GPL-2.0-or-later
// The PC's clocks as the devices see them: one steady wall clock, started with the PC, and the
// emulated clock's reading.
#include "pc/clock.h"

#include <chrono>

#include "pc/private/emulated_clock.h"

namespace pc {

namespace {
using SteadyClock = std::chrono::steady_clock;
SteadyClock::time_point wallStart = SteadyClock::now();
}  // namespace

int64_t WallClockMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - wallStart)
      .count();
}

void LeaveOutOfWallClock(int64_t micros) { wallStart += std::chrono::microseconds(micros); }

void RestartWallClock() { wallStart = SteadyClock::now(); }

int64_t EmulatedMicros() { return detail::clock::Now(); }
bool SignalArrived() { return detail::clock::SignalAtInput(); }
bool SignalPending() { return detail::clock::SignalPending(); }

}  // namespace pc
