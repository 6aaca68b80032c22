// Chooses the device that shows the emulated PC (SKYLEAP_VIDEO names one, otherwise the window
// when there is a display, the terminal when standard input and output are terminals, and the
// headless device when there is neither or the chosen one cannot be opened) and runs the game.
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "devices/program_start.h"
#include "devices/screen_text.h"

namespace devices {

namespace {

bool HaveDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }
bool HaveTerminal() { return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO); }

}  // namespace

std::unique_ptr<pc::Device> ChooseDevice() {
  const char* chosen = std::getenv("SKYLEAP_VIDEO");
  std::string video = chosen ? chosen : "";
  if (video == "headless") return CreateHeadlessDevice();
  if (!video.empty() && video != "sdl" && video != "terminal") {
    std::cerr << "skyleap: SKYLEAP_VIDEO=" << video << " is unknown (sdl, terminal, headless)\n";
    video.clear();
  }
  std::unique_ptr<pc::Device> device;
  if (video == "sdl" || (video.empty() && HaveDisplay())) device = CreateWindowDevice();
  if (!device && (!video.empty() || HaveTerminal())) device = CreateTerminalDevice();
  if (!device && !video.empty())
    std::cerr << "skyleap: the " << video << " display cannot be opened; running headless\n";
  if (!device) device = CreateHeadlessDevice();
  return device;
}

int RunOnChosenDevice(int argc, char** argv, pc::GameEntry entry) {
  const pc::MachineEnd end = pc::RunMachine(argc, argv, ChooseDevice(), entry);
  std::cout << text::FinalTextScreen(end.finalText.data()) << std::flush;
  return end.exitCode;
}

}  // namespace devices
