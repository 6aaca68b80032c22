// SPDX-License-Identifier: GPL-2.0-or-later
// The run time's Delay: the program waits a number of milliseconds of emulated time.
#pragma once

namespace pc::delay {

// Returns after that many milliseconds.
void Wait(int milliseconds);

}  // namespace pc::delay
