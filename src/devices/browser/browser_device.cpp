// The browser device: the emulated PC shown on the page's canvas, its keys taken from the page's
// keyboard events and its speaker played through Web Audio. Emulated time follows the wall
// clock; every wait sleeps in the browser's event loop (Asyncify), so the page stays alive.
#include <emscripten.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devices/browser/page_bridge.h"
#include "platform/cp437.h"
#include "platform/device.h"
#include "platform/screen_text.h"
#include "platform/sdl_screen.h"
#include "platform/typematic.h"
#include "platform/vga.h"
#include "platform/wall_clock_wait.h"

namespace platform {

namespace {

using wallclock::Clock;
constexpr int64_t kFrameMicroseconds = 1000000 / kFramesPerSecond;
// The screen's text is read off a graphics screen this often at most; a wait for a key reads
// it at once.
constexpr int64_t kGraphicsTextMicroseconds = 250000;

// The canvas takes bytes red, green, blue, alpha: 0xRRGGBB as a little-endian word so.
constexpr uint32_t CanvasPixel(uint32_t rgb) {
  return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

class BrowserDevice final : public Device {
 public:
  BrowserDevice() : start_(Clock::now()) {}

  bool RealTime() const override { return true; }

  void Present(const DisplayState& display) override {
    const bool modeChanged = display.graphicsMode != screen_.graphicsMode;
    screen_.Take(display);
    dirty_ = true;
    // A graphics frame is shown at its retrace; text may change many times within one frame
    // and is shown at most once per retrace.
    if (display.graphicsMode || modeChanged || DeviceTime() - lastShown_ >= kFrameMicroseconds) {
      Show();
    }
  }

  void PollInput(int64_t, KeyBuffer& keys) override {
    page::KeyEvent event;
    while (page::NextKey(event)) {
      if (!Handle(event, keys)) return;
    }
    for (uint16_t key : repeater_.Due(DeviceTime())) Type(key, keys);
    RefreshText();
  }

  int64_t WaitInput(int64_t now, int64_t deadline, bool, KeyBuffer& keys) override {
    typed_ = false;
    return wallclock::WaitForInput(
        now, deadline,
        [&] {
          PollInput(now, keys);
          return typed_ || broken_;
        },
        [&](int64_t left) {
          page::Sleep(static_cast<double>(std::min(left, WakeForDisplay())) / 1000.0);
          return true;
        });
  }

  void WaitBegins(WaitKind, const DisplayState& display) override {
    screen_.Take(display);
    dirty_ = true;
    Show();
    ShowText();
  }

  void Tone(int hertz, int64_t) override { page::Tone(hertz); }

  void Finish(const DisplayState& display) override {
    screen_.Take(display);
    Show();
    ShowText();
    page::Finished();
  }

 private:
  int64_t DeviceTime() const { return wallclock::MicrosSince(start_); }

  screen::BlinkPhase PhaseNow() const {
    const int64_t t = DeviceTime();
    return {screen::TextBlinkPhaseOn(t), screen::CursorPhaseOn(t)};
  }

  // Returns false once the program has been interrupted.
  bool Handle(const page::KeyEvent& event, KeyBuffer& keys) {
    using Kind = page::KeyEvent::Kind;
    switch (event.kind) {
      case Kind::PcKey:
        Press(event.physicalKey, static_cast<uint16_t>(event.value), keys);
        return true;
      case Kind::Character:
        // Characters the PC cannot show are dropped.
        if (const int code = cp437::FromUnicode(static_cast<char32_t>(event.value)); code > 0) {
          Press(event.physicalKey, static_cast<uint16_t>(code), keys);
        }
        return true;
      case Kind::Release:
        repeater_.Release(event.physicalKey);
        return true;
      case Kind::ReleaseAll:
        repeater_.ReleaseAll();
        return true;
      case Kind::Break:
        broken_ = true;
        keys.Break();
        return false;
      default:
        return true;
    }
  }

  void Press(int physicalKey, uint16_t key, KeyBuffer& keys) {
    Type(key, keys);
    repeater_.Press(physicalKey, key, DeviceTime());
  }

  void Type(uint16_t key, KeyBuffer& keys) {
    keys.Type(key);
    typed_ = true;
  }

  // Draws what changed since the last picture and hands it to the page.
  void Show() {
    const DisplayState now = screen_.View();
    const bool graphics = now.graphicsMode;
    const int width = graphics ? vga::kScreenWidth : screen::kTextWidth;
    const int height = graphics ? vga::kScreenHeight : screen::kTextHeight;
    const bool all = !shownValid_ || shown_.graphicsMode != graphics;
    if (graphics) {
      DrawGraphics(now, all);
    } else {
      DrawText(now, all);
    }
    page::Picture(canvas_.data(), width, height);
    shown_ = screen_;
    shownValid_ = true;
    lastShown_ = DeviceTime();
    dirty_ = false;
    if (!graphics || DeviceTime() - lastText_ >= kGraphicsTextMicroseconds) ShowText();
  }

  void DrawGraphics(const DisplayState& now, bool all) {
    const bool paletteChanged = all || screen_.palette != shown_.palette;
    if (paletteChanged) {
      colours_ = screen::PaletteColours(now.palette);
      for (uint32_t& colour : colours_) colour = CanvasPixel(colour);
    }
    const DisplayState before = shown_.View();
    for (int row = 0; row < vga::kScreenHeight; ++row) {
      const size_t at = static_cast<size_t>(row) * vga::kScreenWidth;
      if (!paletteChanged && std::equal(now.frameBuffer + at, now.frameBuffer + at + vga::kScreenWidth,
                                        before.frameBuffer + at)) {
        continue;
      }
      screen::DrawGraphicsRows(now.frameBuffer, colours_, row, row + 1, canvas_.data());
    }
  }

  void DrawText(const DisplayState& now, bool all) {
    const DisplayState before = shown_.View();
    const screen::BlinkPhase phase = PhaseNow();
    for (int row = 0; row < screen::kTextRows; ++row) {
      for (int column = 0; column < screen::kTextColumns; ++column) {
        if (!all && !screen::CellChanged(before, shownPhase_, now, phase, row, column)) continue;
        screen::DrawTextCell(now, phase, row, column, text_.data());
        for (int line = 0; line < screen::kGlyphHeight; ++line) {
          const size_t at = static_cast<size_t>(row * screen::kGlyphHeight + line) * screen::kTextWidth +
                            column * screen::kGlyphWidth;
          for (int x = 0; x < screen::kGlyphWidth; ++x) canvas_[at + x] = CanvasPixel(text_[at + x]);
        }
      }
    }
    shownPhase_ = phase;
  }

  // The screen's rows as text on the page, for screen readers, copying and tests; handed over
  // only when it reads differently.
  void ShowText() {
    std::string text;
    for (const std::string& row : detail::ScreenRows(screen_.View())) {
      text += detail::TrimRight(row);
      text += '\n';
    }
    lastText_ = DeviceTime();
    if (text == pageText_) return;
    page::ScreenText(text);
    pageText_ = std::move(text);
  }

  // Text is shown again when it changed, and when its blink or the cursor turned.
  void RefreshText() {
    if (screen_.graphicsMode) return;
    const screen::BlinkPhase phase = PhaseNow();
    const bool turned = phase.textOn != shownPhase_.textOn || phase.cursorOn != shownPhase_.cursorOn;
    if (dirty_ || (turned && screen::TextScreenBlinks(screen_.View()))) Show();
  }

  // How long the page may be left alone: until the next blink turn or key repeat.
  int64_t WakeForDisplay() const {
    const int64_t t = DeviceTime();
    int64_t wake = repeater_.NextDue() == INT64_MAX ? INT64_MAX : repeater_.NextDue() - t;
    if (!screen_.graphicsMode && screen::TextScreenBlinks(screen_.View())) {
      wake = std::min(wake, screen::NextBlinkTurn(t) - t);
    }
    return std::max<int64_t>(wake, 0);
  }

  Clock::time_point start_;
  typematic::KeyRepeater repeater_;
  screen::ScreenCopy screen_;  // what the machine presented last
  screen::ScreenCopy shown_;   // what the canvas shows
  screen::BlinkPhase shownPhase_;
  bool shownValid_ = false;
  bool dirty_ = false;
  bool typed_ = false;
  bool broken_ = false;
  int64_t lastShown_ = INT64_MIN / 2;
  int64_t lastText_ = INT64_MIN / 2;
  std::string pageText_;
  screen::Colours colours_{};
  std::vector<uint32_t> text_ = std::vector<uint32_t>(screen::kTextWidth * screen::kTextHeight);
  std::vector<uint32_t> canvas_ = std::vector<uint32_t>(screen::kTextWidth * screen::kTextHeight);
};

}  // namespace

// In the browser there is one way to show the PC: the page.
std::unique_ptr<Device> CreateDevice() { return std::make_unique<BrowserDevice>(); }

}  // namespace platform
