// SPDX-License-Identifier: GPL-2.0-or-later
// The one emulated PC of the process and the display view handed to its device.
#include "pc/private/machine_state.h"

#include <cstdio>
#include <cstdlib>

namespace pc::detail {

Machine& TheMachine() {
  static Machine machine;
  return machine;
}

DisplayState CurrentDisplay() {
  Machine& machine = TheMachine();
  DisplayState display;
  display.graphicsMode = machine.graphicsMode;
  display.cells = machine.cells.data();
  display.cursorColumn = machine.console.cursorX;
  display.cursorRow = machine.console.cursorY;
  display.cursorVisible = machine.cursorVisible;
  display.frameBuffer = machine.frameBuffer.data();
  display.palette = machine.palette.data();
  display.textVersion = machine.textVersion;
  return display;
}

Device& TheDevice() {
  Machine& machine = TheMachine();
  if (!machine.device) {
    // Only a program that forgot to start the machine on a device gets here.
    std::fputs("skyleap: the emulated PC runs without a device\n", stderr);
    std::abort();
  }
  return *machine.device;
}

bool ConsoleOnGraphics() {
  Machine& machine = TheMachine();
  return machine.graphicsMode && !machine.console.directVideo;
}

void ResetMachineState() {
  Machine& machine = TheMachine();
  std::unique_ptr<Device> device = std::move(machine.device);
  machine = Machine{};
  machine.device = std::move(device);
}

}  // namespace pc::detail
