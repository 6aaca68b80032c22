// SPDX-License-Identifier: GPL-2.0-or-later
// Whether the terminal can show the game at all, asked of TERM and terminfo before curses takes
// the terminal over, so that a terminal that cannot be used is refused with a reason.
#pragma once
#include <string>

namespace devices::terminal {

// Why the terminal device cannot be used here, as one clause ("TERM is not set"); empty when
// standard input and output are a terminal that can address the cursor.
std::string TerminalProblem();

}  // namespace devices::terminal
