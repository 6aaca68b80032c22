// SPDX-License-Identifier: GPL-2.0-or-later
// The game's own state as a run starts it, on a PC already reset, with the data files of the
// current directory loaded: shared by the jump tests and the flight table, which has no
// test framework to lean on.
#pragma once

namespace jump_test {

void StartFreshGame();

}  // namespace jump_test
