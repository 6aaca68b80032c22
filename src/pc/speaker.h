// SPDX-License-Identifier: GPL-2.0-or-later
// The PC speaker: a square wave at a frequency until it is switched off.
#pragma once

namespace pc::speaker {

// Sounds until ToneOff; 0 or less is silence.
void ToneOn(int hertz);
void ToneOff();

}  // namespace pc::speaker
