// SPDX-License-Identifier: GPL-2.0-or-later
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
inline constexpr int64_t kLongestWaitMicros = 250000;

class RealTimeInput {
 public:
  // Microseconds of the PC's wall clock: the times of the device's blinks, repeats and frames.
  int64_t Now() const { return pc::WallClockMicros(); }

  // Hands a key, the Pause key or Ctrl-Break to the PC's buffer; each ends the wait that goes
  // on. The PC's pause is followed here too: the next key ends it.
  void Type(pc::KeyBuffer& keys, uint16_t key) {
    keys.Type(key);
    typed_ = true;
    if (!paused_) ++typedCount_;  // else the key only ends the pause
    paused_ = false;
    help_ = false;
  }
  void Pause(pc::KeyBuffer& keys) {
    keys.Pause();
    typed_ = true;
    paused_ = true;
  }
  // F1: the PC is paused as by the Pause key, and the device shows the keys until the next
  // key, which only ends the pause.
  void Help(pc::KeyBuffer& keys) {
    Pause(keys);
    help_ = true;
  }
  void Break(pc::KeyBuffer& keys) {
    keys.Break();
    broken_ = true;
  }
  bool Paused() const { return paused_; }
  bool HelpShown() const { return help_; }
  // How many keys reached the program so far (Pause, F1 and the keys that end them not
  // counted).
  int64_t TypedCount() const { return typedCount_; }

  // Polls, then sleeps at most what is left before `deadline` (emulated time `now` on entry
  // being the wall clock then; without one, kLongestWaitMicros), and again, until a key
  // or Ctrl-Break arrives or `sleep` returns false (a signal cut it short). Returns the
  // emulated time at the end of the wait.
  template <typename Poll, typename Sleep>
  int64_t WaitForInput(int64_t now, int64_t deadline, Poll poll, Sleep sleep) {
    const int64_t entered = Now();
    typed_ = false;
    for (;;) {
      poll();
      if (Arrived()) break;
      const int64_t left = deadline == pc::kNoDeadline ? kLongestWaitMicros - (Now() - entered)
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
  bool help_ = false;
  int64_t typedCount_ = 0;
};

}  // namespace devices
