// The program's start on the devices' side: picks the device that shows the emulated PC, runs
// the game on it and prints the final text screen.
#pragma once
#include <memory>

#include "pc/device.h"
#include "pc/machine.h"

namespace devices {

// SKYLEAP_VIDEO names the first device to try; without it the devices are tried in the
// order of the table in program_start.cpp (window, terminal). Each one that cannot be opened
// passes on to the next; the headless device, which always opens, is the last resort.
std::unique_ptr<pc::Device> ChooseDevice();

// Runs `entry` on the chosen device; returns the process exit code after the final text screen
// has been printed on standard output.
int RunOnChosenDevice(int argc, char** argv, pc::GameEntry entry);

}  // namespace devices
