// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker's inside, for the machine that switches the PC on.
#pragma once

namespace pc::detail {

// Forgets the sounding tone.
void ResetSpeaker();

}  // namespace pc::detail
