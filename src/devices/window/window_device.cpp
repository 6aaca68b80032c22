// The SDL2 window that shows the emulated PC: its text and graphics screens, keyboard and
// speaker. Emulated time follows the wall clock; while the game waits, the process sleeps in
// SDL's event wait.
#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "devices/window/window_device.h"
#include "pc/device.h"
#include "devices/window/window_sound.h"
#include "devices/window/window_keys.h"
#include "devices/screen_picture.h"
#include "devices/png_writer.h"
#include "pc/vga.h"
#include "devices/wall_clock_wait.h"

namespace devices {

namespace {

constexpr int64_t kPumpGapMicroseconds = 1000;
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

// The window's pixels as 0xRRGGBB rows; windows of another pixel format are painted through a
// shadow surface that SDL converts.
struct WindowPixels {
  SDL_Surface* window = nullptr;
  SDL_Surface* target = nullptr;  // the window surface itself, or the shadow
  uint32_t* pixels = nullptr;
  int pitch = 0;  // in pixels
};

class SdlDevice final : public pc::Device {
 public:
  explicit SdlDevice(SDL_Window* window) : window_(window) {
    if (const char* path = std::getenv("SKYLEAP_FRAMELOG"); path != nullptr && *path != '\0') {
      frameLog_ = std::fopen(path, "w");
    }
    SDL_StartTextInput();
  }

  ~SdlDevice() override { Close(); }

  bool RealTime() const override { return true; }

  void Present(const pc::DisplayState& display) override {
    const bool modeChanged = display.graphicsMode != screen_.graphicsMode;
    screen_.Take(display);
    if (display.graphicsMode) {
      Show();
      return;
    }
    // Text may change many times within one frame; it is shown at most once per retrace.
    dirty_ = true;
    if (modeChanged || DeviceTime() - lastShown_ >= pc::kFrameMicroseconds) Show();
  }

  void PollInput(int64_t, pc::KeyBuffer& keys) override {
    // The machine polls at every status read; the display is asked for news once a
    // millisecond at most, which no player can tell from always.
    if (DeviceTime() - lastPump_ >= kPumpGapMicroseconds) {
      SDL_PumpEvents();
      lastPump_ = DeviceTime();
    }
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      if (!Handle(event, keys)) return;
    }
    TypeRepeats(keys);
    RefreshText();
  }

  int64_t WaitInput(int64_t now, int64_t deadline, bool programWaitsForKey,
                    pc::KeyBuffer& keys) override {
    typed_ = false;
    return wallclock::WaitForInput(
        now, deadline,
        [&] {
          PollInput(now, keys);
          return typed_ || broken_;
        },
        [&](int64_t left) {
          SleepAtMost(std::min(left, WakeForDisplay()), !programWaitsForKey, keys);
          return !typed_ && !broken_;
        });
  }

  void WaitBegins(pc::WaitKind, const pc::DisplayState& display) override {
    screen_.Take(display);
    dirty_ = true;
    RefreshText();
  }

  void Tone(int hertz, int64_t) override { speaker_.Tone(hertz); }

  void Finish(const pc::DisplayState&) override { Close(); }

 private:
  int64_t DeviceTime() const { return pc::WallClockMicros(); }

  picture::BlinkPhase PhaseNow() const {
    const int64_t t = DeviceTime();
    return {picture::TextBlinkPhaseOn(t), picture::CursorPhaseOn(t)};
  }

  // Draws what changed since the last frame into the source picture; returns the changed
  // regions in source pixels (everything when `all`).
  std::vector<picture::Rect> DrawChanges(bool all) {
    std::vector<picture::Rect> changed;
    const pc::DisplayState now = screen_.View();
    const pc::DisplayState before = shown_.View();
    if (now.graphicsMode) {
      const bool paletteChanged = screen_.palette != shown_.palette;
      const picture::Colours colours = picture::PaletteColours(now.palette);
      int row = 0;
      while (row < pc::vga::kScreenHeight) {
        const auto same = [&](int y) {
          return std::equal(now.frameBuffer + y * pc::vga::kScreenWidth,
                            now.frameBuffer + (y + 1) * pc::vga::kScreenWidth,
                            before.frameBuffer + y * pc::vga::kScreenWidth);
        };
        if (!all && !paletteChanged && same(row)) {
          ++row;
          continue;
        }
        int end = row + 1;
        while (end < pc::vga::kScreenHeight && (all || paletteChanged || !same(end))) ++end;
        picture::DrawGraphicsRows(now.frameBuffer, colours, row, end, graphics_.data());
        changed.push_back({0, row, pc::vga::kScreenWidth, end - row});
        row = end;
      }
      return changed;
    }
    const picture::BlinkPhase phase = PhaseNow();
    for (int row = 0; row < picture::kTextRows; ++row) {
      int first = picture::kTextColumns, last = -1;
      for (int column = 0; column < picture::kTextColumns; ++column) {
        if (!all && !picture::CellChanged(before, shownPhase_, now, phase, row, column)) continue;
        picture::DrawTextCell(now, phase, row, column, text_.data());
        first = std::min(first, column);
        last = column;
      }
      if (last >= 0) {
        changed.push_back({first * picture::kGlyphWidth, row * picture::kGlyphHeight,
                           (last - first + 1) * picture::kGlyphWidth, picture::kGlyphHeight});
      }
    }
    shownPhase_ = phase;
    return changed;
  }

  bool LockWindow(WindowPixels& out) {
    out.window = SDL_GetWindowSurface(window_);
    if (out.window == nullptr) return false;
    const bool direct = out.window->format->format == SDL_PIXELFORMAT_RGB888 ||
                        out.window->format->format == SDL_PIXELFORMAT_ARGB8888;
    if (direct) {
      out.target = out.window;
    } else {
      if (shadow_ == nullptr || shadow_->w != out.window->w || shadow_->h != out.window->h) {
        if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
        shadow_ = SDL_CreateRGBSurfaceWithFormat(0, out.window->w, out.window->h, 32,
                                                 SDL_PIXELFORMAT_RGB888);
        if (shadow_ == nullptr) return false;
      }
      out.target = shadow_;
    }
    if (SDL_MUSTLOCK(out.target) && SDL_LockSurface(out.target) != 0) return false;
    out.pixels = static_cast<uint32_t*>(out.target->pixels);
    out.pitch = out.target->pitch / 4;
    return true;
  }

  void Show() {
    WindowPixels surface;
    if (window_ == nullptr || !LockWindow(surface)) return;
    const bool graphics = screen_.graphicsMode;
    const int sourceWidth = graphics ? pc::vga::kScreenWidth : picture::kTextWidth;
    const int sourceHeight = graphics ? pc::vga::kScreenHeight : picture::kTextHeight;
    const picture::Rect target = picture::FitScreen(surface.target->w, surface.target->h, sourceWidth);
    const bool layoutChanged = scaler_.SourceWidth() != sourceWidth ||
                               scaler_.Target().width != target.width ||
                               scaler_.Target().height != target.height ||
                               scaler_.Target().x != target.x || scaler_.Target().y != target.y;
    if (layoutChanged) scaler_.SetUp(sourceWidth, sourceHeight, target);
    const bool all = layoutChanged || !shownValid_ || shown_.graphicsMode != graphics;
    const std::vector<picture::Rect> changed = DrawChanges(all);
    const uint32_t* source = graphics ? graphics_.data() : text_.data();
    std::vector<SDL_Rect> updated;
    if (all) {
      std::fill_n(surface.pixels, static_cast<size_t>(surface.pitch) * surface.target->h, 0);
      scaler_.Paint(source, target, surface.pixels, surface.pitch);
      updated.push_back({0, 0, surface.target->w, surface.target->h});
    } else {
      for (const picture::Rect& region : changed) {
        const picture::Rect cover = scaler_.Covering(region.x, region.y, region.x + region.width,
                                                    region.y + region.height);
        scaler_.Paint(source, cover, surface.pixels, surface.pitch);
        updated.push_back({cover.x, cover.y, cover.width, cover.height});
      }
    }
    if (SDL_MUSTLOCK(surface.target)) SDL_UnlockSurface(surface.target);
    if (surface.target != surface.window) {
      for (SDL_Rect& rect : updated) SDL_BlitSurface(surface.target, &rect, surface.window, &rect);
    }
    if (!updated.empty()) {
      SDL_UpdateWindowSurfaceRects(window_, updated.data(), static_cast<int>(updated.size()));
    }
    shown_ = screen_;
    shownValid_ = true;
    lastShown_ = DeviceTime();
    dirty_ = false;
    if (frameLog_ != nullptr) {
      std::fprintf(frameLog_, "%lld %s\n", static_cast<long long>(lastShown_),
                   graphics ? "graphics" : "text");
    }
  }

  // Text is shown again when it changed, and when its blink or the cursor turned.
  void RefreshText() {
    if (screen_.graphicsMode) return;
    const picture::BlinkPhase phase = PhaseNow();
    const bool turned = phase.textOn != shownPhase_.textOn || phase.cursorOn != shownPhase_.cursorOn;
    if (dirty_ || (turned && picture::TextScreenBlinks(screen_.View()))) Show();
  }

  // How long the display may be left alone: until the next blink turn or key repeat.
  int64_t WakeForDisplay() const {
    const int64_t t = DeviceTime();
    int64_t wake = repeater_.NextDue() == INT64_MAX ? INT64_MAX : repeater_.NextDue() - t;
    if (!screen_.graphicsMode && picture::TextScreenBlinks(screen_.View())) {
      wake = std::min(wake, picture::NextBlinkTurn(t) - t);
    }
    return std::max<int64_t>(wake, 0);
  }

  // Sleeps in the event wait. When the program waits for a retrace the last millisecond is
  // slept precisely, so that the retrace is met on time; a key wait need not be so exact.
  void SleepAtMost(int64_t microseconds, bool precise, pc::KeyBuffer& keys) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
    if (!precise || microseconds > 2000) {
      const int64_t ms = precise ? microseconds / 1000 - 1 : (microseconds + 999) / 1000;
      SDL_Event event;
      const bool woken =
          SDL_WaitEventTimeout(&event, static_cast<int>(std::min<int64_t>(ms, 1000000))) != 0;
      lastPump_ = DeviceTime();
      if (woken) Handle(event, keys);
      return;
    }
    std::this_thread::sleep_until(until);
  }

  // Returns false once the program has been interrupted.
  bool Handle(const SDL_Event& event, pc::KeyBuffer& keys) {
    switch (event.type) {
      case SDL_QUIT:
        Break(keys);
        return false;
      case SDL_WINDOWEVENT:
        WindowEvent(event.window.event);
        return true;
      case SDL_KEYDOWN:
        return KeyDown(event.key, keys);
      case SDL_KEYUP:
        repeater_.Release(event.key.keysym.scancode);
        return true;
      case SDL_TEXTINPUT:
        TextInput(event.text.text, keys);
        return true;
      default:
        return true;
    }
  }

  void WindowEvent(Uint8 what) {
    if (what == SDL_WINDOWEVENT_FOCUS_LOST) repeater_.ReleaseAll();
    if (what == SDL_WINDOWEVENT_SIZE_CHANGED || what == SDL_WINDOWEVENT_EXPOSED ||
        what == SDL_WINDOWEVENT_RESTORED) {
      shownValid_ = false;  // the window surface is new or its content lost: paint it all
      Show();
    }
  }

  bool KeyDown(const SDL_KeyboardEvent& key, pc::KeyBuffer& keys) {
    const SDL_Keycode code = key.keysym.sym;
    const uint16_t modifiers = key.keysym.mod;
    lastDownRepeated_ = key.repeat != 0;
    if (key.repeat != 0) return true;  // the PC's typematic repeats, not the desktop's
    textScancode_ = key.keysym.scancode;
    if (window::IsBreak(code, modifiers)) {
      Break(keys);
      return false;
    }
    if ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && (modifiers & KMOD_ALT)) {
      ToggleFullScreen();
      return true;
    }
    if (code == SDLK_F12) {
      SaveScreenshot();
      return true;
    }
    if (auto pc = window::PcKeyOf(code, modifiers)) {
      Type(*pc, keys);
      repeater_.Press(key.keysym.scancode, *pc, DeviceTime());
    }
    return true;
  }

  void TextInput(const char* text, pc::KeyBuffer& keys) {
    if (lastDownRepeated_) return;  // the desktop's repeat of a held key
    for (uint16_t pc : window::PcKeysOfText(text)) {
      Type(pc, keys);
      repeater_.Press(textScancode_, pc, DeviceTime());
    }
  }

  void TypeRepeats(pc::KeyBuffer& keys) {
    for (uint16_t pc : repeater_.Due(DeviceTime())) Type(pc, keys);
  }

  void Type(uint16_t key, pc::KeyBuffer& keys) {
    keys.Type(key);
    typed_ = true;
  }

  void Break(pc::KeyBuffer& keys) {
    broken_ = true;
    keys.Break();
  }

  void ToggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    shownValid_ = false;
  }

  void SaveScreenshot() {
    std::vector<uint32_t> pixels;
    const pc::DisplayState view = screen_.View();
    int width = picture::kTextWidth, height = picture::kTextHeight;
    if (view.graphicsMode) {
      width = pc::vga::kScreenWidth;
      height = pc::vga::kScreenHeight;
      pixels.resize(static_cast<size_t>(width) * height);
      picture::DrawGraphicsScreen(view.frameBuffer, view.palette, pixels.data());
    } else {
      pixels.resize(static_cast<size_t>(width) * height);
      picture::DrawTextScreen(view, PhaseNow(), pixels.data());
    }
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::current_path(error);
    const std::filesystem::path path = png::NextScreenshotName(directory);
    if (png::WritePng(path, pixels.data(), width, height)) {
      std::fprintf(stderr, "Screenshot saved: %s\n", path.c_str());
    } else {
      std::fprintf(stderr, "Screenshot not saved: cannot write %s\n", path.c_str());
    }
  }

  void Close() {
    if (frameLog_ != nullptr) std::fclose(frameLog_);
    frameLog_ = nullptr;
    if (window_ == nullptr) return;
    SDL_StopTextInput();
    if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
    shadow_ = nullptr;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  SDL_Window* window_;
  SDL_Surface* shadow_ = nullptr;
  window::Speaker speaker_;
  window::KeyRepeater repeater_;
  picture::ScreenCopy screen_;  // what the machine presented last
  picture::ScreenCopy shown_;   // what the window shows
  picture::BlinkPhase shownPhase_;
  bool shownValid_ = false;
  std::vector<uint32_t> text_ = std::vector<uint32_t>(picture::kTextWidth * picture::kTextHeight);
  std::vector<uint32_t> graphics_ = std::vector<uint32_t>(pc::vga::kVisibleBytes);
  picture::Scaler scaler_;
  int64_t lastShown_ = 0;
  int64_t lastPump_ = INT64_MIN / 2;
  bool dirty_ = true;
  bool typed_ = false;
  bool broken_ = false;
  bool lastDownRepeated_ = false;
  SDL_Scancode textScancode_ = SDL_SCANCODE_UNKNOWN;
  std::FILE* frameLog_ = nullptr;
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
