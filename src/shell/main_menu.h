// SPDX-License-Identifier: GPL-2.0-or-later
// The program's spine: start-up, the main menu and the way out through saving.
#pragma once

namespace shell {

// The whole program: start-up, the menu loop and the exit sequence.
void RunGame();

}  // namespace shell
