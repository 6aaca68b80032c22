// What the devices that follow the wall clock (the window and the terminal) share: their own
// clock since they opened, a note of what reached the PC's key buffer while a wait goes on,
// and the loop that waits for input until a deadline.
#pragma once
#include <chrono>
#include <cstdint>

#include "pc/device.h"

namespace devices {

class RealTimeInput {
 public:
  // Microseconds since the device opened: the times of its blinks, repeats and frames.
  int64_t Now() const { return MicrosSince(start_); }

  // Hands a key, or Ctrl-Break, to the PC's buffer; either ends the wait that goes on.
  void Type(pc::KeyBuffer& keys, uint16_t key) {
    keys.Type(key);
    typed_ = true;
  }
  void Break(pc::KeyBuffer& keys) {
    keys.Break();
    broken_ = true;
  }

  // Polls, then sleeps at most what is left before `deadline` (emulated time `now` on entry
  // being the wall clock then), and again, until a key or Ctrl-Break arrives or `sleep`
  // returns false (a signal cut it short). Returns the emulated time at the end of the wait.
  template <typename Poll, typename Sleep>
  int64_t WaitForInput(int64_t now, int64_t deadline, Poll poll, Sleep sleep) {
    const Clock::time_point entered = Clock::now();
    typed_ = false;
    for (;;) {
      poll();
      if (Arrived()) break;
      const int64_t left =
          deadline == pc::kNoDeadline ? INT64_MAX : deadline - now - MicrosSince(entered);
      if (left <= 0 || !sleep(left) || Arrived()) break;
    }
    return now + MicrosSince(entered);
  }

 private:
  using Clock = std::chrono::steady_clock;
  static int64_t MicrosSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
  }
  bool Arrived() const { return typed_ || broken_; }

  Clock::time_point start_ = Clock::now();
  bool typed_ = false;
  bool broken_ = false;
};

}  // namespace devices
