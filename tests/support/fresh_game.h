// SPDX-License-Identifier: GPL-2.0-or-later
// The game's own state as a run starts it, on a PC already reset, with the data files of the
// current directory loaded: shared by the jump tests and the flight table, which has no
// test framework to lean on.
#pragma once

namespace jump_test {

// The state records as the program starts them, the picture buffer the start-up allocates (the
// old one went with the machine) and the slowing rate of the settings; no data file read.
void StartGameState();
// The same, with the data files of the current directory loaded.
void StartFreshGame();

}  // namespace jump_test
