// SPDX-License-Identifier: GPL-2.0-or-later
// Key pending and Read key on the PC keyboard buffer; the codes they return are in key_codes.h.
#pragma once
#include <cstdint>

#include "pc/key_codes.h"

namespace pc::keyboard {

// True when a key is waiting. Never waits.
bool KeyPending();
// Waits for a key and returns one character, without echo. An extended key returns 0 first
// and its scan code on the next call.
uint8_t ReadKey();

}  // namespace pc::keyboard
