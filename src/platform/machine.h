// Starting and ending the emulated PC: chooses the device from the environment, runs the
// game's entry procedure and turns every way of ending into an exit code.
#pragma once

namespace platform {

using GameEntry = void (*)();

// Runs `entry` on the emulated PC and returns the process exit code: 0 when the entry returns,
// the Halt code, the run-time error number, or 255 for an interruption. At the end the device
// is closed and the final text screen is printed on standard output.
int RunMachine(int argc, char** argv, GameEntry entry);

}  // namespace platform
