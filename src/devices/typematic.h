// SPDX-License-Identifier: GPL-2.0-or-later
// The keyboard's own key repeat (typematic), which the devices that see a key's release (the
// window, the page) use so that a held key repeats at the rate the game was made for.
#pragma once
#include <cstdint>
#include <vector>

namespace devices::typematic {

// After a key has been held for the delay it repeats at the rate.
inline constexpr int64_t kRepeatDelayMicros = 500000;
inline constexpr int64_t kRepeatPeriodMicros = 91743;  // 10.9 characters per second

class KeyRepeater {
 public:
  // The held key (`physicalKey`, the device's own number for it) typed `key` at time `now`.
  void Press(int physicalKey, uint16_t key, int64_t now);
  void Release(int physicalKey);
  void ReleaseAll();
  // The repeats due by `now`, in order.
  std::vector<uint16_t> Due(int64_t now);
  // When the next repeat is due; INT64_MAX when no key is held.
  int64_t NextDue() const;

 private:
  bool held_ = false;
  int physicalKey_ = 0;
  uint16_t key_ = 0;
  int64_t next_ = 0;
};

}  // namespace devices::typematic
