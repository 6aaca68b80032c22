// SPDX-License-Identifier: GPL-2.0-or-later
// Starting and ending the emulated PC: runs the game's entry procedure on a device and turns
// every way of ending into an exit code.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/device.h"

namespace pc {

using GameEntry = void (*)();

struct MachineEnd {
  int exitCode = 0;
  std::array<TextCell, 80 * 25> finalText{};  // the text screen as the program left it
};

// What the emulated PC starts with besides its files: everything else it reads from outside
// comes through its device.
struct MachineSettings {
  std::vector<std::string> arguments{"skyleap"};  // the command line, [0] the program name
  std::optional<unsigned> seed;                   // the seed Randomize takes; else the time of day
  std::optional<size_t> memoryLimit;              // the free memory; else unlimited
  std::optional<int64_t> timeOfDayMicros;         // the clock at the start; else the real one
};

// The command line given, SKYLEAP_SEED and SKYLEAP_MEMORY (a value that is not a number is
// ignored with one line on standard error).
MachineSettings SettingsFromEnvironment(std::vector<std::string> arguments);
// The local time of day in microseconds since midnight.
int64_t LocalTimeOfDayMicros();

// Runs `entry` on the emulated PC shown by `device`: the exit code is 0 when the entry returns,
// the Halt code, the run-time error number, or 255 for an interruption. At the end the device
// has been finished and closed.
MachineEnd RunMachine(const MachineSettings& settings, std::unique_ptr<Device> device,
                      GameEntry entry);

}  // namespace pc
