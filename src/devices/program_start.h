// The program's start on the devices' side: picks the device that shows the emulated PC, runs
// the game on it and prints the final text screen.
#pragma once
#include <memory>

#include "pc/device.h"
#include "pc/machine.h"

namespace devices {

// Chosen by SKYLEAP_VIDEO=sdl|terminal|headless, else the window when a display is there,
// else the terminal when standard input and output are terminals, else headless.
std::unique_ptr<pc::Device> ChooseDevice();
std::unique_ptr<pc::Device> CreateHeadlessDevice();
std::unique_ptr<pc::Device> CreateWindowDevice();    // nullptr when no window can be opened
std::unique_ptr<pc::Device> CreateTerminalDevice();  // nullptr when there is no terminal

// Runs `entry` on the chosen device; returns the process exit code after the final text screen
// has been printed on standard output.
int RunOnChosenDevice(int argc, char** argv, pc::GameEntry entry);

}  // namespace devices
