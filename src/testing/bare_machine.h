// SPDX-License-Identifier: GPL-2.0-or-later
// The emulated PC with no device at all, for programs that run only the game's arithmetic on it:
// the flight table, which is also built for other CPUs and the browser, where no device is.
#pragma once

namespace pc::test {

// A PC just switched on, as ResetMachine leaves it, but with no device: nothing may wait for a
// key, a retrace or a delay on it.
void ResetBareMachine();
// The seed Random starts from now; Randomize also takes it instead of the time of day.
void SetSeed(unsigned seed);

}  // namespace pc::test
