// What the devices that follow the wall clock (the window and the terminal) share: their own
// time since they opened, and the loop that waits for input until a deadline.
#pragma once
#include <chrono>
#include <cstdint>

#include "pc/device.h"

namespace devices::wallclock {

using Clock = std::chrono::steady_clock;

inline int64_t MicrosSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
}

// Polls, then sleeps at most what is left before `deadline` (emulated time `now` on entry
// being the wall clock then), and again, until `poll` reports input or an interruption or
// `sleep` returns false. Returns the emulated time at the end of the wait.
template <typename Poll, typename Sleep>
int64_t WaitForInput(int64_t now, int64_t deadline, Poll poll, Sleep sleep) {
  const Clock::time_point entered = Clock::now();
  while (!poll()) {
    const int64_t left = deadline == pc::kNoDeadline ? INT64_MAX : deadline - now - MicrosSince(entered);
    if (left <= 0 || !sleep(left)) break;
  }
  return now + MicrosSince(entered);
}

}  // namespace devices::wallclock
