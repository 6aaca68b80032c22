// Chooses the device that shows the emulated PC from the table of devices and runs the game.
// A device's factory answers nullptr when it cannot be opened here (no display, no terminal),
// and the next row is tried; the headless device always opens.
#include "devices/program_start.h"

#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "devices/headless/headless_device.h"
#include "devices/screen_text.h"
#include "devices/terminal/terminal_device.h"
#include "devices/window/window_device.h"

namespace devices {

namespace {

struct DeviceRow {
  std::string_view name;  // its SKYLEAP_VIDEO value
  std::unique_ptr<pc::Device> (*create)();
};

// In the order they are tried. Headless comes last: it serves anywhere.
constexpr DeviceRow kDevices[] = {
    {"sdl", CreateWindowDevice},
    {"terminal", CreateTerminalDevice},
    {"headless", CreateHeadlessDevice},
};

std::string DeviceNames() {
  std::string names;
  for (const DeviceRow& row : kDevices) names += (names.empty() ? "" : ", ") + std::string(row.name);
  return names;
}

// The row SKYLEAP_VIDEO names, or the first one when it names none.
const DeviceRow* FirstToTry(std::string_view video) {
  for (const DeviceRow& row : kDevices) {
    if (row.name == video) return &row;
  }
  if (!video.empty()) {
    std::cerr << "skyleap: SKYLEAP_VIDEO=" << video << " is unknown (" << DeviceNames() << ")\n";
  }
  return std::begin(kDevices);
}

}  // namespace

std::unique_ptr<pc::Device> ChooseDevice() {
  const char* chosen = std::getenv("SKYLEAP_VIDEO");
  const std::string_view video = chosen ? chosen : "";
  const DeviceRow* first = FirstToTry(video);
  for (const DeviceRow* row = first; row != std::end(kDevices); ++row) {
    std::unique_ptr<pc::Device> device = row->create();
    if (!device) continue;
    if (row != first && first->name == video && row + 1 == std::end(kDevices)) {
      std::cerr << "skyleap: the " << video << " display cannot be opened; running "
                << row->name << "\n";
    }
    return device;
  }
  return nullptr;  // the last row always opens
}

int RunOnChosenDevice(int argc, char** argv, pc::GameEntry entry) {
  const pc::MachineEnd end = pc::RunMachine(argc, argv, ChooseDevice(), entry);
  std::cout << text::FinalTextScreen(end.finalText.data()) << std::flush;
  return end.exitCode;
}

}  // namespace devices
