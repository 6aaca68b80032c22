// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker: the device is told each change of tone, with the emulated time it happened.
#include "pc/speaker.h"

#include "pc/private/emulated_clock.h"
#include "pc/private/machine_state.h"
#include "pc/private/speaker_internal.h"

namespace pc::speaker {

namespace {
int soundingHertz = 0;
}  // namespace

void ToneOn(int hertz) {
  if (hertz <= 0) {
    ToneOff();
    return;
  }
  soundingHertz = hertz;
  detail::TheDevice().Tone(hertz, detail::clock::Now());
}

void ToneOff() {
  if (soundingHertz == 0) return;
  soundingHertz = 0;
  detail::TheDevice().Tone(0, detail::clock::Now());
}

}  // namespace pc::speaker

namespace pc::detail {

void ResetSpeaker() { speaker::soundingHertz = 0; }

}  // namespace pc::detail
