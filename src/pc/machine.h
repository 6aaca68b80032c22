// Starting and ending the emulated PC: runs the game's entry procedure on a device and turns
// every way of ending into an exit code.
#pragma once
#include <array>
#include <memory>

#include "pc/device.h"

namespace pc {

using GameEntry = void (*)();

struct MachineEnd {
  int exitCode = 0;
  std::array<TextCell, 80 * 25> finalText{};  // the text screen as the program left it
};

// Runs `entry` on the emulated PC shown by `device`: the exit code is 0 when the entry returns,
// the Halt code, the run-time error number, or 255 for an interruption. At the end the device
// has been finished and closed.
MachineEnd RunMachine(int argc, char** argv, std::unique_ptr<Device> device, GameEntry entry);

}  // namespace pc
