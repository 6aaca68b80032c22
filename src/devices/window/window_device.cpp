// SPDX-License-Identifier: GPL-2.0-or-later
// The SDL2 window that shows the emulated PC: its text and graphics screens, keyboard and
// speaker. Emulated time follows the wall clock; while the game waits, the process sleeps in
// SDL's event wait.
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "devices/overlay.h"
#include "devices/real_time_input.h"
#include "devices/replay_view.h"
#include "devices/window/window_device.h"
#include "devices/window/window_input.h"
#include "devices/window/window_painter.h"
#include "devices/window/window_settings.h"
#include "devices/window/window_sound.h"
#include "pc/device.h"
#include "pc/runtime.h"

namespace devices {

namespace {

// What a window manager's frame may add around the window: borders, and a title bar.
constexpr int kFrameWidth = 16, kFrameHeight = 64;

// The window's size: the text screen's 640x400 times the scale asked for, shown 4:3; by
// default the largest whole multiple that fits the desktop comfortably. A scale asked for that
// does not fit the usable desktop with its frame (its title bar off the screen, rows cut) is
// brought down to the largest that does, which standard error says.
void WindowSize(int askedScale, int& width, int& height) {
  int scale = std::max(askedScale, 1);
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    if (askedScale == 0) {
      while (640 * (scale + 1) <= usable.w * 9 / 10 && 480 * (scale + 1) <= usable.h * 9 / 10) {
        ++scale;
      }
    }
    while (scale > 1 &&
           (640 * scale + kFrameWidth > usable.w || 480 * scale + kFrameHeight > usable.h)) {
      --scale;
    }
    if (askedScale != 0 && scale != askedScale) {
      std::fprintf(
          stderr,
          "skyleap: scale %d does not fit the desktop (%dx%d): the window opens at scale %d\n",
          askedScale, usable.w, usable.h, scale);
    }
  }
  width = 640 * scale;
  height = 480 * scale;
}

// Full screen opens as large as the desktop, so that it covers the screen even where no
// window manager makes it full screen; the window's own size is kept for Alt+Enter.
SDL_Window* OpenWindow(const WindowOptions& options, int width, int height) {
  SDL_DisplayMode desktop{};
  const bool full = options.fullScreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0;
  const Uint32 flags =
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  return SDL_CreateWindow(window::kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                          full ? desktop.w : width, full ? desktop.h : height, flags);
}

class SdlDevice final : public pc::Device, public ReplayViewer {
 public:
  SdlDevice(SDL_Window* window, const window::WindowSettings& kept, int scale)
      : kept_(kept),
        scale_(scale),
        painter_(window, realTime_),
        input_(painter_, speaker_, realTime_) {
    if (kept.soundOn == false) speaker_.SetMuted(true);
  }

  ~SdlDevice() override { Close(); }

  bool RealTime() const override { return true; }
  void WindowedSize(int width, int height) {
    painter_.WindowedSize(width, height);
    openedWidth_ = width;
  }

  void Present(const pc::DisplayState& display) override { painter_.Present(display); }

  void PollInput(int64_t, pc::KeyBuffer& keys) override {
    speaker_.Feed();
    if (!input_.Poll(keys)) return;
    ShowState();
    painter_.Refresh();
  }

  int64_t WaitInput(int64_t now, int64_t deadline, bool programWaitsForKey,
                    pc::KeyBuffer& keys) override {
    return realTime_.WaitForInput(
        now, deadline, [&] { PollInput(now, keys); },
        [&](int64_t left) {
          // (A signal cannot cut SDL's event wait short: a wait without a deadline ends after
          // the longest wait of the shared loop, and the machine looks.)
          const int64_t wake = std::min({left, input_.UntilRepeat(), painter_.UntilBlinkTurn(),
                                         speaker_.UntilFeed(), speaker_.UntilMarkEnds()});
          input_.Sleep(wake, !programWaitsForKey, keys);
          return true;
        });
  }

  void WaitBegins(pc::WaitKind, const pc::DisplayState& display) override {
    readyAt_ = overlay::WaitsAtReady(display) ? realTime_.TypedCount() : -1;
    ShowState();
    painter_.WaitBegins(display);
  }

  void Tone(int hertz, int64_t) override {
    speaker_.Tone(hertz);
    ShowState();
  }

  void Finish(const pc::DisplayState&) override { Close(); }

  // A replay's mark in the title; a replay the viewer holds is paused as the PC is.
  void ShowReplay(const ReplayView& view) override {
    replay_ = view;
    ShowState();
  }

 private:
  void Close() {
    if (painter_.Window() != nullptr) KeepSettings();
    input_.Close();
    painter_.Close();
  }

  // The window's choices of this run, for the next one: the scale (as the window was last
  // sized by the player, or as it opened), full screen and the sound key.
  void KeepSettings() {
    window::WindowSettings now = kept_;
    int width = painter_.WindowedWidth();
    if (width != openedWidth_) {
      now.scale = std::clamp((width + 320) / 640, 1, kLargestWindowScale);
    } else if (scale_ != 0) {
      now.scale = scale_;
    }
    now.fullScreen = painter_.FullScreen();
    now.soundOn = !speaker_.Muted();
    if (now != kept_) window::SaveWindowSettings(now);
  }

  // What the window says besides the game's picture, as things stand.
  void ShowState() {
    window::Painter::Overlays overlays;
    overlays.paused = realTime_.Paused() || (replay_ && replay_->held);
    overlays.help = realTime_.HelpShown();
    overlays.soundOff = speaker_.Muted();  // F11's state; without an audio device the mark tells
    overlays.readyHint =
        !replay_ && readyAt_ == realTime_.TypedCount();  // F1 lists the game's keys
    overlays.speakerMark = speaker_.MarkShown();
    if (replay_) overlays.replayMark = ReplayMark(*replay_);
    painter_.ShowState(overlays);
  }

  window::WindowSettings kept_;
  int scale_ = 0;
  int openedWidth_ = 0;
  RealTimeInput realTime_;
  window::Speaker speaker_;
  int64_t readyAt_ = -1;              // the keys typed when the jump began to wait at "Ready..."
  std::optional<ReplayView> replay_;  // what a replay shown here says of itself
  window::Painter painter_;
  window::Input input_;
};

// When the X server goes away Xlib calls this, and would call exit() after it: the game would
// then run its exit handlers and the window's destructor would wait on the dead connection. The
// game ends as an interruption does instead, at once, saving nothing.
int DisplayLost(void*) {
  constexpr char kLine[] = "skyleap: the display is gone: the game ends unsaved\n";
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kLine, sizeof kLine - 1);
  _exit(pc::runtime::kInterruptedExitCode);
}

// SDL reaches Xlib through the library it loaded; the handler is set in that same library.
void EndAtOnceWhenTheDisplayGoes() {
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) return;
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (xlib == nullptr) return;
  using Handler = int (*)(void*);
  using SetHandler = Handler (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler"))) set(&DisplayLost);
  dlclose(xlib);  // SDL keeps it loaded
}

// Window managers that do not read the desktop entry show this one.
void SetIcon(SDL_Window* window, const WindowOptions& options) {
  if (options.icon == nullptr || options.iconSize <= 0) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceFrom(
      const_cast<uint32_t*>(options.icon), options.iconSize, options.iconSize, 32,
      options.iconSize * 4, 0xFF0000, 0x00FF00, 0x0000FF, 0);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// A display to open the window on, or an SDL video driver chosen by hand (the dummy one of
// measurements, say).
bool DisplayPresent() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER"); }

}  // namespace

std::unique_ptr<pc::Device> CreateWindowDevice(const WindowOptions& options) {
  if (!DisplayPresent()) return nullptr;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl-C and signals stay the machine's
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  // The window is painted in memory, cell by cell and row by row, and handed to the X server
  // as it is: a renderer in between (software OpenGL, under Xvfb) would redo the whole window
  // on every cursor blink. Displays without such a path keep SDL's own.
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  // The settings kept from the last run, where the command line says nothing.
  const window::WindowSettings kept = window::LoadWindowSettings();
  WindowOptions chosen = options;
  if (chosen.scale == 0) chosen.scale = kept.scale.value_or(0);
  if (!chosen.fullScreen) chosen.fullScreen = kept.fullScreen.value_or(false);
  int width = 0, height = 0;
  WindowSize(chosen.scale, width, height);
  SDL_Window* window = OpenWindow(chosen, width, height);
  if (window == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, 320, 240);
  SetIcon(window, options);
  EndAtOnceWhenTheDisplayGoes();
  auto device = std::make_unique<SdlDevice>(window, kept, chosen.scale);
  device->WindowedSize(width, height);
  return device;
}

}  // namespace devices
