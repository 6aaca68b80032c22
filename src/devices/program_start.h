// The program's start on the devices' side: picks the device that shows the emulated PC, runs
// the game on it and prints the final text screen.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/device.h"
#include "pc/machine.h"
#include "devices/start_failure.h"

namespace devices {

// The exit code when nothing can show the game (see ChooseDevice).
inline constexpr int kNoDeviceExitCode = 69;

// SKYLEAP_VIDEO names the first device to try; without it the devices are tried in the
// order of the table in program_start.cpp (window, terminal). Each one that cannot be opened
// passes on to the next; the headless device, which always opens, is the last resort. Yet
// when standard input is a terminal without SKYLEAP_KEYS, where headless would read no keys,
// the last resort is nullptr, after a line on standard error saying why neither the window
// nor the terminal can be used and what to do.
std::unique_ptr<pc::Device> ChooseDevice();

// The program's own options, taken out of the command line before the rest goes to the game.
struct StartOptions {
  std::optional<std::string> record;  // --record FILE
  std::optional<std::string> replay;  // --replay FILE
};
// Removes the options of StartOptions from `arguments` ([0] is the program name); a malformed
// one is a StartFailure.
StartOptions TakeStartOptions(std::vector<std::string>& arguments);

// Runs `entry` on the chosen device; returns the process exit code after the final text screen
// has been printed on standard output, or kNoDeviceExitCode when there is no device.
int RunOnChosenDevice(int argc, char** argv, pc::GameEntry entry);

}  // namespace devices
