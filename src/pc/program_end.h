// SPDX-License-Identifier: GPL-2.0-or-later
// How the program ends from deep inside it: Halt, a run-time error and an interruption throw
// ProgramEnd, and the machine's start turns it into the exit code after the termination hook.
#pragma once

namespace pc {

// Not derived from std::exception, so no handler of the game swallows it.
struct ProgramEnd {
  int exitCode = 0;
  bool runtimeError = false;
};

}  // namespace pc
