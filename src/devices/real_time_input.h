// What the devices that follow the wall clock (the window and the terminal) share: the PC's
// wall clock, a note of what reached the PC's key buffer while a wait goes on, and the loop
// that waits for input until a deadline.
#pragma once
#include <cstdint>

#include "pc/clock.h"
#include "pc/device.h"

namespace devices {

// A wait without a deadline hands back after this, and the machine waits again: a signal that
// came while the device was not asleep (or whose sleep it does not cut short) is seen then.
inline constexpr int64_t kLongestWaitMicroseconds = 250000;

class RealTimeInput {
 public:
  // Microseconds of the PC's wall clock: the times of the device's blinks, repeats and frames.
  int64_t Now() const { return pc::WallClockMicros(); }

  // Hands a key, the Pause key or Ctrl-Break to the PC's buffer; each ends the wait that goes
  // on. The PC's pause is followed here too: the next key ends it.
  void Type(pc::KeyBuffer& keys, uint16_t key) {
    keys.Type(key);
    typed_ = true;
    paused_ = false;
  }
  void Pause(pc::KeyBuffer& keys) {
    keys.Pause();
    typed_ = true;
    paused_ = true;
  }
  void Break(pc::KeyBuffer& keys) {
    keys.Break();
    broken_ = true;
  }
  bool Paused() const { return paused_; }

  // Polls, then sleeps at most what is left before `deadline` (emulated time `now` on entry
  // being the wall clock then; without one, kLongestWaitMicroseconds), and again, until a key
  // or Ctrl-Break arrives or `sleep` returns false (a signal cut it short). Returns the
  // emulated time at the end of the wait.
  template <typename Poll, typename Sleep>
  int64_t WaitForInput(int64_t now, int64_t deadline, Poll poll, Sleep sleep) {
    const int64_t entered = Now();
    typed_ = false;
    for (;;) {
      poll();
      if (Arrived()) break;
      const int64_t left = deadline == pc::kNoDeadline
                               ? kLongestWaitMicroseconds - (Now() - entered)
                               : deadline - now - (Now() - entered);
      if (left <= 0 || !sleep(left) || Arrived()) break;
    }
    return now + (Now() - entered);
  }

 private:
  bool Arrived() const { return typed_ || broken_; }

  bool typed_ = false;
  bool broken_ = false;
  bool paused_ = false;
};

}  // namespace devices
