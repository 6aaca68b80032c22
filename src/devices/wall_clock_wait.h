// What the devices that follow the wall clock (the window and the terminal) share: the loop
// that waits for input until a deadline, on the PC's own wall clock (pc::WallClockMicros).
#pragma once
#include <cstdint>

#include "pc/device.h"

namespace devices::wallclock {

// Polls, then sleeps at most what is left before `deadline` (emulated time `now` on entry
// being the wall clock then), and again, until `poll` reports input or an interruption or
// `sleep` returns false. Returns the emulated time at the end of the wait.
template <typename Poll, typename Sleep>
int64_t WaitForInput(int64_t now, int64_t deadline, Poll poll, Sleep sleep) {
  const int64_t entered = pc::WallClockMicros();
  const auto waited = [entered] { return pc::WallClockMicros() - entered; };
  while (!poll()) {
    const int64_t left = deadline == pc::kNoDeadline ? INT64_MAX : deadline - now - waited();
    if (left <= 0 || !sleep(left)) break;
  }
  return now + waited();
}

}  // namespace devices::wallclock
