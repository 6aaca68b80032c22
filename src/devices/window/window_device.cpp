// The SDL2 window that shows the emulated PC: its text and graphics screens, keyboard and
// speaker. Emulated time follows the wall clock; while the game waits, the process sleeps in
// SDL's event wait.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "devices/window/window_device.h"
#include "devices/real_time_input.h"
#include "devices/window/window_input.h"
#include "devices/window/window_painter.h"
#include "devices/window/window_sound.h"
#include "pc/device.h"

namespace devices {

namespace {

constexpr const char* kWindowTitle = "Hobrik's Skyleap";

// The window's size: the largest whole multiple of 640x480 that fits the desktop comfortably.
void DefaultWindowSize(int& width, int& height) {
  int scale = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    while (640 * (scale + 1) <= usable.w * 9 / 10 && 480 * (scale + 1) <= usable.h * 9 / 10) {
      ++scale;
    }
  }
  width = 640 * scale;
  height = 480 * scale;
}

class SdlDevice final : public pc::Device {
 public:
  explicit SdlDevice(SDL_Window* window) : painter_(window, realTime_), input_(painter_, realTime_) {}

  ~SdlDevice() override { Close(); }

  bool RealTime() const override { return true; }

  void Present(const pc::DisplayState& display) override { painter_.Present(display); }

  void PollInput(int64_t, pc::KeyBuffer& keys) override {
    if (input_.Poll(keys)) painter_.Refresh();
  }

  int64_t WaitInput(int64_t now, int64_t deadline, bool programWaitsForKey,
                    pc::KeyBuffer& keys) override {
    return realTime_.WaitForInput(
        now, deadline, [&] { PollInput(now, keys); },
        [&](int64_t left) {
          const int64_t wake = std::min({left, input_.UntilRepeat(), painter_.UntilBlinkTurn()});
          input_.Sleep(wake, !programWaitsForKey, keys);
          return true;
        });
  }

  void WaitBegins(pc::WaitKind, const pc::DisplayState& display) override {
    painter_.WaitBegins(display);
  }

  void Tone(int hertz, int64_t) override { speaker_.Tone(hertz); }

  void Finish(const pc::DisplayState&) override { Close(); }

 private:
  void Close() {
    input_.Close();
    painter_.Close();
  }

  devices::RealTimeInput realTime_;
  window::Painter painter_;
  window::Input input_;
  window::Speaker speaker_;
};

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// A display to open the window on, or an SDL video driver chosen by hand (the dummy one of
// measurements, say).
bool DisplayPresent() {
  return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER");
}

}  // namespace

std::unique_ptr<pc::Device> CreateWindowDevice() {
  if (!DisplayPresent()) return nullptr;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl-C and signals stay the machine's
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  // The window is painted in memory, cell by cell and row by row, and handed to the X server
  // as it is: a renderer in between (software OpenGL, under Xvfb) would redo the whole window
  // on every cursor blink. Displays without such a path keep SDL's own.
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  int width = 0, height = 0;
  DefaultWindowSize(width, height);
  SDL_Window* window =
      SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                       height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, 320, 240);
  return std::make_unique<SdlDevice>(window);
}

}  // namespace devices
