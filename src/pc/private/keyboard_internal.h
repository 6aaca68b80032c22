// SPDX-License-Identifier: GPL-2.0-or-later
// Keyboard services the console's line input shares with Read key.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pc/keyboard.h"

namespace pc::detail {

// Waits for the next key like Read key, without announcing the wait to the device.
uint8_t ReadKeyUnannounced();
// The program waits for input: the device is told, the cursor shows.
void AnnounceWait(bool line);
void EndWait();
// Forgets the scan code of an extended key whose 0 a one-key screen has read: line input
// takes no part of an extended key.
void DropHalfReadKey();
// Forgets a half-read extended key.
void ResetKeyboard();

}  // namespace pc::detail
