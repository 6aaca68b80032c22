// SPDX-License-Identifier: GPL-2.0-or-later
// The device-free reset points of the test hooks; never linked into the game.
#include "testing/bare_machine.h"

#include "pc/private/emulated_clock.h"
#include "pc/private/machine_state.h"
#include "pc/private/runtime_internal.h"

namespace pc::test {

void ResetBareMachine() {
  detail::ResetEverything();
  detail::clock::Reset(false);
}

void SetSeed(unsigned seed) { detail::SetFixedSeed(seed); }

}  // namespace pc::test
