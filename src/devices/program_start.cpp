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
  std::unique_ptr<pc::Device> (*create)();  // nullptr when it cannot be opened here
};

// Without SKYLEAP_VIDEO the rows above headless are tried in order. Headless always opens and
// is the last resort, so a row below it is only ever tried when SKYLEAP_VIDEO names it.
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

// The row SKYLEAP_VIDEO names; nullptr when it names none.
const DeviceRow* NamedRow(std::string_view video) {
  for (const DeviceRow& row : kDevices) {
    if (row.name == video) return &row;
  }
  if (!video.empty()) {
    std::cerr << "skyleap: SKYLEAP_VIDEO=" << video << " is unknown (" << DeviceNames() << ")\n";
  }
  return nullptr;
}

bool IsLastResort(const DeviceRow& row) { return row.create == CreateHeadlessDevice; }

}  // namespace

std::unique_ptr<pc::Device> ChooseDevice() {
  const char* chosen = std::getenv("SKYLEAP_VIDEO");
  const std::string_view video = chosen ? chosen : "";
  const DeviceRow* named = NamedRow(video);
  // The named device first, then the ones after it, down to the last resort.
  for (const DeviceRow* row = named ? named : std::begin(kDevices); row != std::end(kDevices);
       ++row) {
    if (IsLastResort(*row)) break;
    if (std::unique_ptr<pc::Device> device = row->create()) return device;
  }
  if (named && !IsLastResort(*named)) {
    std::cerr << "skyleap: the " << video << " display cannot be opened; running headless\n";
  }
  return CreateHeadlessDevice();
}

int RunOnChosenDevice(int argc, char** argv, pc::GameEntry entry) {
  const pc::MachineEnd end = pc::RunMachine(argc, argv, ChooseDevice(), entry);
  std::cout << text::FinalTextScreen(end.finalText.data()) << std::flush;
  return end.exitCode;
}

}  // namespace devices
