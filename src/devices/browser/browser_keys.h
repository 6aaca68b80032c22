// SPDX-License-Identifier: GPL-2.0-or-later
// The page's keyboard: its key events turned into the PC's buffer words, and the PC's own key
// repeat for the keys still held down.
#pragma once
#include <cstdint>

#include "devices/browser/page_bridge.h"
#include "devices/real_time_input.h"
#include "devices/typematic.h"
#include "pc/device.h"

namespace devices::browser {

class Keys {
 public:
  explicit Keys(RealTimeInput& realTime) : realTime_(realTime) {}

  // Hands the page's queued key events to the PC, then the repeats that are due; false once
  // the program has been interrupted (the repeats are then left alone).
  bool Take(pc::KeyBuffer& keys);
  // Microseconds from `now` until the next repeat; INT64_MAX while no key is held down.
  int64_t UntilNextRepeat(int64_t now) const;

 private:
  bool Handle(const page::KeyEvent& event, pc::KeyBuffer& keys);
  void Press(int physicalKey, uint16_t key, pc::KeyBuffer& keys);

  RealTimeInput& realTime_;
  typematic::KeyRepeater repeater_;
};

}  // namespace devices::browser
