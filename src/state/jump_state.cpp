// SPDX-License-Identifier: GPL-2.0-or-later
// The jump state and the diagnostics switch, shared by the jump's phases and the jumper figure.
#include "state/jump_state.h"

namespace jump {

JumpState state;
bool diagnosticsOn = false;

}  // namespace jump
