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

#include "platform/device.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_keys.h"
#include "platform/sdl_screen.h"
#include "platform/sdl_screenshot.h"
#include "platform/vga.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;
// Shows the emulated screen in a window and feeds the window's key events to the emulated
// keyboard. Present and WaitBegins copy the display into screen_, and drawing works from that
// copy, so a repaint or a blink needs nothing from the program. Graphics are shown at once,
// whereas text sets dirty_ and may wait for RefreshText, which runs on every uninterrupted poll.
// WaitInput alternates polling with short sleeps until a key, a break or the deadline ends it.
// Display and key repeat times are microseconds since the device was created.
constexpr int64_t kFrameMicroseconds = 1000000 / kFramesPerSecond;
constexpr const char* kWindowTitle = "Hobrik's Skyleap";

// The window's size: the largest whole multiple of 640x480 that fits the desktop comfortably.
void DefaultWindowSize(int& width, int& height) {
  int scale = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    // On a usable area of 1920x1080 the limits are 1728 and 972: scale 2 needs 1280x960 and fits,
    // scale 3 needs 1920 and does not, so the window is 1280x960. If SDL cannot tell the bounds,
    // the scale stays 1.
    while (640 * (scale + 1) <= usable.w * 9 / 10 && 480 * (scale + 1) <= usable.h * 9 / 10) {
      ++scale;
    }
  }
  width = 640 * scale;
  height = 480 * scale;
}

class SdlDevice final : public Device {
 public:
  // Takes over the window and the renderer, which Close destroys. The scaling hint comes before
  // the textures because SDL reads it when a texture is created.
  SdlDevice(SDL_Window* window, SDL_Renderer* renderer)
      : window_(window), renderer_(renderer), start_(Clock::now()) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    textTexture_ = MakeTexture(screen::kTextWidth, screen::kTextHeight);
    graphicsTexture_ = MakeTexture(vga::kScreenWidth, vga::kScreenHeight);
    if (const char* path = std::getenv("SKYLEAP_FRAMELOG"); path != nullptr && *path != '\0') {
      frameLog_ = std::fopen(path, "w");
    }
    SDL_StartTextInput();
  }

  ~SdlDevice() override { Close(); }

  bool RealTime() const override { return true; }

  void Present(const DisplayState& display) override {
    // Must be worked out before Take overwrites the mode last shown.
    const bool modeChanged = display.graphicsMode != screen_.graphicsMode;
    screen_.Take(display);
    if (display.graphicsMode) {
      Show();
      return;
    }
    // Text may change many times within one frame; it is shown at most once per retrace.
    dirty_ = true;
    // A change that comes too soon after the last picture stays marked in dirty_ until a later
    // poll draws it. A switch from graphics to text does not wait.
    if (modeChanged || DeviceTime() - lastShown_ >= kFrameMicroseconds) Show();
  }

  void PollInput(int64_t, KeyBuffer& keys) override {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      // After an interruption the remaining events stay in SDL's queue, and neither repeats nor
      // text are refreshed.
      if (!Handle(event, keys)) return;
    }
    TypeRepeats(keys);
    RefreshText();
  }

  int64_t WaitInput(int64_t now, int64_t deadline, bool, KeyBuffer& keys) override {
    const Clock::time_point entered = Clock::now();
    const auto elapsed = [&] {
      return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - entered)
          .count();
    };
    // Cleared once for the whole wait and not in PollInput, because a key may also arrive through
    // the event that ends SleepAtMost. broken_ is not cleared, so after an interruption later
    // waits end at their first poll.
    typed_ = false;
    while (true) {
      PollInput(now, keys);
      if (typed_ || broken_) break;
      // With now at 1,000,000, a deadline of 1,016,000 and 5,000 elapsed, 11,000 microseconds are
      // left. The missing deadline is kept out of the subtraction and becomes the largest value,
      // leaving the display to limit the sleep.
      const int64_t left = deadline == kNoDeadline ? INT64_MAX : deadline - now - elapsed();
      if (left <= 0) break;
      SleepAtMost(std::min(left, WakeForDisplay()), keys);
      if (typed_ || broken_) break;
    }
    return now + elapsed();
  }

  void WaitBegins(WaitKind, const DisplayState& display) override {
    screen_.Take(display);
    // Forces the text out at once, without the once-per-frame limit of Present, so that the screen
    // is up to date while the program waits. In graphics mode RefreshText does nothing.
    dirty_ = true;
    RefreshText();
  }

  void Tone(int hertz, int64_t) override { speaker_.Tone(hertz); }

  void Finish(const DisplayState&) override { Close(); }

 private:
  SDL_Texture* MakeTexture(int width, int height) {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture != nullptr) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return texture;
  }

  int64_t DeviceTime() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count();
  }

  screen::BlinkPhase PhaseNow() const {
    const int64_t t = DeviceTime();
    return {screen::TextBlinkPhaseOn(t), screen::CursorPhaseOn(t)};
  }

  // Draws the current screen into `pixels` and returns its size.
  void Draw(std::vector<uint32_t>& pixels, int& width, int& height) {
    // The view points into screen_ and owns nothing.
    const DisplayState view = screen_.View();
    if (view.graphicsMode) {
      width = vga::kScreenWidth;
      height = vga::kScreenHeight;
      pixels.resize(static_cast<size_t>(width) * height);
      screen::DrawGraphicsScreen(view.frameBuffer, view.palette, pixels.data());
      return;
    }
    width = screen::kTextWidth;
    height = screen::kTextHeight;
    pixels.resize(static_cast<size_t>(width) * height);
    // Kept so that RefreshText can tell when the blink or the cursor has turned since this
    // drawing.
    shownPhase_ = PhaseNow();
    screen::DrawTextScreen(view, shownPhase_, pixels.data());
  }

  void Show() {
    if (renderer_ == nullptr) return;
    int width = 0, height = 0;
    Draw(pixels_, width, height);
    SDL_Texture* texture = screen_.graphicsMode ? graphicsTexture_ : textTexture_;
    // The last argument is the length of a row in bytes, at four bytes per ARGB pixel.
    SDL_UpdateTexture(texture, nullptr, pixels_.data(), width * 4);
    int outputWidth = 0, outputHeight = 0;
    // Asks for the size in pixels, which on a high-DPI desktop can differ from the window's size.
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    const screen::Rect fit = screen::FitScreen(outputWidth, outputHeight, width);
    const SDL_Rect target{fit.x, fit.y, fit.width, fit.height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Blackens the whole output first, so the borders around the fitted picture hold no remains of
    // an earlier size.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture, nullptr, &target);
    SDL_RenderPresent(renderer_);
    lastShown_ = DeviceTime();
    dirty_ = false;
    if (frameLog_ != nullptr) std::fprintf(frameLog_, "%lld\n", static_cast<long long>(lastShown_));
  }

  // Text is shown again when it changed, and when its blink or the cursor turned.
  void RefreshText() {
    if (screen_.graphicsMode) return;
    const screen::BlinkPhase phase = PhaseNow();
    const bool turned = phase.textOn != shownPhase_.textOn || phase.cursorOn != shownPhase_.cursorOn;
    // The blink test spares a redraw when the phase has turned but neither a cursor nor a blinking
    // cell is on the screen.
    if (dirty_ || (turned && screen::TextScreenBlinks(screen_.View()))) Show();
  }

  // How long the display may be left alone: until the next blink turn or key repeat.
  int64_t WakeForDisplay() const {
    // INT64_MAX stands for no repeat due and is passed on unchanged, so that it still loses to a
    // blink turn in the minimum below.
    int64_t wake = repeater_.NextDue() == INT64_MAX ? INT64_MAX : repeater_.NextDue() - DeviceTime();
    if (!screen_.graphicsMode && screen::TextScreenBlinks(screen_.View())) {
      const int64_t t = DeviceTime();
      wake = std::min(wake, screen::NextBlinkTurn(t) - t);
    }
    // A repeat that is already overdue gives 0, not a negative time, and the caller goes straight
    // back to polling.
    return std::max<int64_t>(wake, 0);
  }

  // Sleeps in the event wait; the last millisecond is slept precisely so that a retrace is
  // met on time.
  void SleepAtMost(int64_t microseconds, KeyBuffer& keys) {
    const Clock::time_point until = Clock::now() + std::chrono::microseconds(microseconds);
    if (microseconds > 2000) {
      // One millisecond is held back: 16,000 microseconds wait 15 ms here, and WaitInput's loop
      // comes round again for the rest. The cap keeps an unlimited wait within the range of an
      // int.
      const int64_t ms = std::min<int64_t>(microseconds / 1000 - 1, 1000000);
      SDL_Event event;
      // SDL takes the event off its queue, so it would be lost if it were not handled here.
      if (SDL_WaitEventTimeout(&event, static_cast<int>(ms))) Handle(event, keys);
      return;
    }
    std::this_thread::sleep_until(until);
  }

  // Returns false once the program has been interrupted.
  bool Handle(const SDL_Event& event, KeyBuffer& keys) {
    switch (event.type) {
      case SDL_QUIT:
        Break(keys);
        return false;
      case SDL_WINDOWEVENT:
        // Held keys stop repeating when the focus goes, even if their release is not reported to
        // this window.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) repeater_.ReleaseAll();
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_EXPOSED) {
          dirty_ = true;
          // Graphics are redrawn here because RefreshText skips them; text is left to dirty_ and
          // the next refresh.
          if (screen_.graphicsMode) Show();
        }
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

  bool KeyDown(const SDL_KeyboardEvent& key, KeyBuffer& keys) {
    const SDL_Keycode code = key.keysym.sym;
    const uint16_t modifiers = key.keysym.mod;
    // Remembered for TextInput, since SDL sends a character's text as a separate event with no
    // repeat mark of its own.
    lastDownRepeated_ = key.repeat != 0;
    if (key.repeat != 0) return true;  // the PC's typematic repeats, not the desktop's
    // The text event carries no scancode either; TextInput needs this one so that the key's
    // release can stop the repeat it starts.
    textScancode_ = key.keysym.scancode;
    if (sdlkeys::IsBreak(code, modifiers)) {
      Break(keys);
      return false;
    }
    // Tested before the PC key lookup, as is F12, so that these keys act on the window and do not
    // reach the program.
    if ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && (modifiers & KMOD_ALT)) {
      ToggleFullScreen();
      return true;
    }
    if (code == SDLK_F12) {
      SaveScreenshot();
      return true;
    }
    // A key without a PC code here types nothing; characters come through TextInput instead.
    if (auto pc = sdlkeys::PcKeyOf(code, modifiers)) {
      Type(*pc, keys);
      repeater_.Press(key.keysym.scancode, *pc, DeviceTime());
    }
    return true;
  }

  void TextInput(const char* text, KeyBuffer& keys) {
    if (lastDownRepeated_) return;  // the desktop's repeat of a held key
    for (uint16_t pc : sdlkeys::PcKeysOfText(text)) {
      Type(pc, keys);
      repeater_.Press(textScancode_, pc, DeviceTime());
    }
  }

  void TypeRepeats(KeyBuffer& keys) {
    for (uint16_t pc : repeater_.Due(DeviceTime())) Type(pc, keys);
  }

  void Type(uint16_t key, KeyBuffer& keys) {
    keys.Type(key);
    typed_ = true;
  }

  void Break(KeyBuffer& keys) {
    broken_ = true;
    keys.Break();
  }

  void ToggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    dirty_ = true;
  }

  void SaveScreenshot() {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    // Draws into a buffer of its own at the emulated screen's size, so the picture does not depend
    // on how large the window is.
    Draw(pixels, width, height);
    std::error_code error;
    // With the error code passed, a failure gives an empty path and throws nothing.
    const std::filesystem::path directory = std::filesystem::current_path(error);
    const std::filesystem::path path = screenshot::NextScreenshotName(directory);
    if (screenshot::WritePng(path, pixels.data(), width, height)) {
      std::fprintf(stderr, "Screenshot saved: %s\n", path.c_str());
    } else {
      std::fprintf(stderr, "Screenshot not saved: cannot write %s\n", path.c_str());
    }
  }

  // May run twice, from Finish and from the destructor: the pointers are cleared so that the
  // second call releases nothing again, and Show returns early once the renderer is gone. Textures
  // go before their renderer, and the renderer before its window.
  void Close() {
    if (frameLog_ != nullptr) std::fclose(frameLog_);
    frameLog_ = nullptr;
    if (window_ == nullptr) return;
    SDL_StopTextInput();
    if (textTexture_ != nullptr) SDL_DestroyTexture(textTexture_);
    if (graphicsTexture_ != nullptr) SDL_DestroyTexture(graphicsTexture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    textTexture_ = graphicsTexture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* textTexture_ = nullptr;
  SDL_Texture* graphicsTexture_ = nullptr;
  Clock::time_point start_;
  sdlaudio::Speaker speaker_;
  sdlkeys::KeyRepeater repeater_;
  screen::ScreenCopy screen_;
  std::vector<uint32_t> pixels_;
  screen::BlinkPhase shownPhase_;
  int64_t lastShown_ = 0;
  // Starts true so that the first text refresh draws even if nothing has changed.
  bool dirty_ = true;
  bool typed_ = false;
  bool broken_ = false;
  bool lastDownRepeated_ = false;
  SDL_Scancode textScancode_ = SDL_SCANCODE_UNKNOWN;
  std::FILE* frameLog_ = nullptr;
};

// An empty variable counts as unset.
bool DisplayPresent() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

// Returns null when no window can be had. A failure undoes the steps before it in reverse order;
// after success the device's Close does that.
std::unique_ptr<Device> CreateSdlDevice() {
  if (!DisplayPresent()) return nullptr;
  // Has to be set before SDL is initialised to take effect.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl-C and signals stay the machine's
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  int width = 0, height = 0;
  DefaultWindowSize(width, height);
  SDL_Window* window =
      SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                       height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr) {
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, 320, 240);
  return std::make_unique<SdlDevice>(window, renderer);
}

}  // namespace platform
