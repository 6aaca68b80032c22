// SPDX-License-Identifier: GPL-2.0-or-later
// The BIOS keyboard ring buffer.
#include "pc/private/key_ring.h"

namespace pc::detail {

void KeyRing::Type(uint16_t key) {
  if (paused_) {
    paused_ = false;  // the key that ends a pause is not stored
    return;
  }
  int next = (tail_ + 1) % kSlots;
  if (next == head_) return;  // full: the PC beeped and forgot the key
  slots_[tail_] = key;
  tail_ = next;
}

uint16_t KeyRing::Take() {
  uint16_t key = slots_[head_];
  head_ = (head_ + 1) % kSlots;
  return key;
}

void KeyRing::Clear() {
  head_ = tail_ = 0;
  breakRequested_ = false;
  paused_ = false;
}

}  // namespace pc::detail
