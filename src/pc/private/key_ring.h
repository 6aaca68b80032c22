// SPDX-License-Identifier: GPL-2.0-or-later
// The BIOS keyboard buffer: a ring of 16 slots that holds at most 15 keys, filled by the device
// and emptied by Read key. A full buffer drops the key, as the PC did; so does a pause, whose
// ending key the keyboard handler swallowed.
#pragma once
#include <array>
#include <cstdint>

#include "pc/device.h"

namespace pc::detail {

class KeyRing final : public KeyBuffer {
 public:
  static constexpr int kCapacity = 15;

  void Type(uint16_t key) override;
  void Break() override { breakRequested_ = true; }
  void Pause() override { paused_ = true; }

  bool Empty() const { return head_ == tail_; }
  uint16_t Take();  // the oldest key; the buffer must not be empty
  bool BreakRequested() const { return breakRequested_; }
  bool Paused() const { return paused_; }
  void Clear();

 private:
  static constexpr int kSlots = kCapacity + 1;
  std::array<uint16_t, kSlots> slots_{};
  int head_ = 0, tail_ = 0;
  bool breakRequested_ = false;
  bool paused_ = false;
};

}  // namespace pc::detail
