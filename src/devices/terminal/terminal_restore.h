// SPDX-License-Identifier: GPL-2.0-or-later
// The safety net that gives the player a working terminal back however the program ends: at
// exit, on a crash and on any signal that ends the program (SIGQUIT, say), the saved terminal
// settings and the terminal's reset sequence are restored even if curses could not close itself.
#pragma once
#include <string>

namespace devices::terminal {

// Remembers the terminal's settings before curses changes them; false when `fd` is no terminal.
bool SaveTerminal(int fd);
// Remembers the sequence that resets the terminal (leave the alternate screen, show the
// cursor, plain colours) and installs the exit and signal handlers once.
void ArmRestore(const std::string& resetSequence);
// The terminal was closed normally: the net is no longer needed.
void DisarmRestore();
// Restores the terminal now; safe inside a signal handler. Does nothing when disarmed.
void RestoreNow();

}  // namespace devices::terminal
