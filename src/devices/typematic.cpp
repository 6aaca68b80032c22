// SPDX-License-Identifier: GPL-2.0-or-later
// The PC's typematic repeat.
#include "devices/typematic.h"

#include <cstdint>

namespace devices::typematic {

void KeyRepeater::Press(int physicalKey, uint16_t key, int64_t now) {
  held_ = true;
  physicalKey_ = physicalKey;
  key_ = key;
  next_ = now + kRepeatDelayMicros;
}

void KeyRepeater::Release(int physicalKey) {
  if (held_ && physicalKey == physicalKey_) held_ = false;
}

void KeyRepeater::ReleaseAll() { held_ = false; }

std::vector<uint16_t> KeyRepeater::Due(int64_t now) {
  std::vector<uint16_t> keys;
  // The PC's buffer holds 15 keys: a program that looked away longer loses the rest anyway.
  while (held_ && next_ <= now && keys.size() < 16) {
    keys.push_back(key_);
    next_ += kRepeatPeriodMicros;
  }
  if (held_ && next_ <= now) next_ = now + kRepeatPeriodMicros;
  // A clock that stepped back (the wall clock after a pause of the PC) keeps no repeat waiting
  // longer than the delay.
  if (held_ && next_ > now + kRepeatDelayMicros) next_ = now + kRepeatDelayMicros;
  return keys;
}

int64_t KeyRepeater::NextDue() const { return held_ ? next_ : INT64_MAX; }

}  // namespace devices::typematic
