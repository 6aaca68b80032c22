// The browser device: the emulated PC shown on the page's canvas, its keys taken from the page's
// keyboard events and its speaker played through Web Audio. Emulated time follows the wall
// clock; every wait sleeps in the browser's event loop (Asyncify), so the page stays alive.
#include "devices/browser/browser_device.h"

#include <algorithm>
#include <string>
#include <vector>

#include "devices/browser/page_bridge.h"
#include "devices/cp437.h"
#include "devices/real_time_input.h"
#include "devices/screen_picture.h"
#include "devices/screen_text.h"
#include "devices/typematic.h"
#include "pc/vga.h"

namespace devices {

namespace {

using pc::DisplayState;
using pc::KeyBuffer;
using pc::TextCell;
namespace vga = pc::vga;

using pc::kFrameMicroseconds;
constexpr int64_t kLongestSleepMicroseconds = 1000000;
// The page's sleeps end up to this much either side of their time (the browser counts them in
// whole milliseconds). A wait that wakes so close before its deadline has reached it: sleeping
// again for the rest would cost another wake-up of the page, and the picture would be no better.
constexpr int64_t kSleepPrecisionMicroseconds = 500;

// The canvas takes bytes red, green, blue, alpha: 0xRRGGBB as a little-endian word so.
constexpr uint32_t CanvasPixel(uint32_t rgb) {
  return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

class BrowserDevice final : public pc::Device {
 public:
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
    for (uint16_t key : repeater_.Due(DeviceTime())) realTime_.Type(keys, key);
    RefreshText();
  }

  int64_t WaitInput(int64_t now, int64_t deadline, bool programWaitsForKey,
                    KeyBuffer& keys) override {
    const bool bounded = deadline != pc::kNoDeadline;
    const int64_t closeEnough = bounded ? deadline - kSleepPrecisionMicroseconds : deadline;
    const int64_t reached = realTime_.WaitForInput(
        now, closeEnough, [&] { PollInput(now, keys); },
        [&](int64_t leftBeforeCloseEnough) {
          // While the program is blocked on the keyboard, only the display would notice the
          // retraces: the page sleeps until a key, a blink or a key repeat is due (the clock
          // catches up with the wall clock after the wait). Otherwise it aims at the deadline.
          const int64_t left = bounded ? leftBeforeCloseEnough + kSleepPrecisionMicroseconds
                                       : leftBeforeCloseEnough;
          const int64_t wait =
              programWaitsForKey ? WakeForDisplay() : std::min(left, WakeForDisplay());
          page::Sleep(static_cast<double>(std::min(wait, kLongestSleepMicroseconds)) / 1000.0);
          return true;
        });
    return bounded && reached >= closeEnough ? std::max(reached, deadline) : reached;
  }

  void WaitBegins(pc::WaitKind, const DisplayState& display) override {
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
  int64_t DeviceTime() const { return realTime_.Now(); }

  // The cursor is not drawn into the picture: the page blinks it over the canvas by itself, so
  // that a screen waiting for a key costs the browser nothing.
  picture::BlinkPhase PhaseNow() const { return {picture::TextBlinkPhaseOn(DeviceTime()), false}; }

  static bool CellsBlink(const DisplayState& display) {
    DisplayState withoutCursor = display;
    withoutCursor.cursorVisible = false;
    return picture::TextScreenBlinks(withoutCursor);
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
        realTime_.Break(keys);
        return false;
      default:
        return true;
    }
  }

  void Press(int physicalKey, uint16_t key, KeyBuffer& keys) {
    realTime_.Type(keys, key);
    repeater_.Press(physicalKey, key, DeviceTime());
  }

  // Draws what changed since the last picture and hands it to the page.
  void Show() {
    const DisplayState now = screen_.View();
    const bool graphics = now.graphicsMode;
    const int width = graphics ? vga::kScreenWidth : picture::kTextWidth;
    const int height = graphics ? vga::kScreenHeight : picture::kTextHeight;
    const bool all = !shownValid_ || shown_.graphicsMode != graphics;
    const Rows changed = graphics ? DrawGraphics(now, all) : DrawText(now, all);
    page::Picture(canvas_.data(), width, height, changed.first, changed.end);
    ShowCursor(now);
    shown_ = screen_;
    shownValid_ = true;
    lastShown_ = DeviceTime();
    dirty_ = false;
    // Reading the characters off a graphics screen takes a frame's worth of time: it is done
    // when the program waits for a key, the screen then standing still.
    if (!graphics) ShowText();
  }

  // The rows of the picture that changed: [first, end).
  struct Rows {
    int first = INT32_MAX, end = 0;
    void Add(int firstRow, int endRow) {
      first = std::min(first, firstRow);
      end = std::max(end, endRow);
    }
  };

  Rows DrawGraphics(const DisplayState& now, bool all) {
    Rows changed;
    const bool paletteChanged = all || screen_.palette != shown_.palette;
    if (paletteChanged) {
      colours_ = picture::PaletteColours(now.palette);
      for (uint32_t& colour : colours_) colour = CanvasPixel(colour);
    }
    const DisplayState before = shown_.View();
    for (int row = 0; row < vga::kScreenHeight; ++row) {
      const size_t at = static_cast<size_t>(row) * vga::kScreenWidth;
      if (!paletteChanged &&
          std::equal(now.frameBuffer + at, now.frameBuffer + at + vga::kScreenWidth,
                     before.frameBuffer + at)) {
        continue;
      }
      picture::DrawGraphicsRows(now.frameBuffer, colours_, row, row + 1, canvas_.data());
      changed.Add(row, row + 1);
    }
    return changed;
  }

  Rows DrawText(const DisplayState& now, bool all) {
    Rows changed;
    const DisplayState before = shown_.View();
    const picture::BlinkPhase phase = PhaseNow();
    for (int row = 0; row < picture::kTextRows; ++row) {
      for (int column = 0; column < picture::kTextColumns; ++column) {
        if (!all && !picture::CellChanged(before, shownPhase_, now, phase, row, column)) continue;
        picture::DrawTextCell(now, phase, row, column, text_.data());
        for (int line = 0; line < picture::kGlyphHeight; ++line) {
          const size_t at =
              static_cast<size_t>(row * picture::kGlyphHeight + line) * picture::kTextWidth +
              column * picture::kGlyphWidth;
          for (int x = 0; x < picture::kGlyphWidth; ++x)
            canvas_[at + x] = CanvasPixel(text_[at + x]);
        }
        changed.Add(row * picture::kGlyphHeight, (row + 1) * picture::kGlyphHeight);
      }
    }
    shownPhase_ = phase;
    return changed;
  }

  // The screen's rows as text on the page, for screen readers, copying and tests; handed over
  // only when it reads differently.
  void ShowText() {
    std::string text;
    for (const std::string& row : text::ScreenRows(screen_.View())) {
      text += text::TrimRight(row);
      text += '\n';
    }
    if (text == pageText_) return;
    page::ScreenText(text);
    pageText_ = std::move(text);
  }

  void ShowCursor(const DisplayState& now) {
    const bool visible = !now.graphicsMode && now.cursorVisible;
    const TextCell& cell = now.cells[now.cursorRow * picture::kTextColumns + now.cursorColumn];
    const uint32_t colour = picture::kPcColours[cell.attribute & 0x0F];
    const Cursor cursor{visible, now.cursorColumn, now.cursorRow, colour};
    if (cursor == cursor_) return;
    page::Cursor(visible, now.cursorColumn, now.cursorRow, colour);
    cursor_ = cursor;
  }

  // Text is shown again when it changed, and when blinking cells turned.
  void RefreshText() {
    if (screen_.graphicsMode) return;
    const bool turned = PhaseNow().textOn != shownPhase_.textOn;
    if (dirty_ || (turned && CellsBlink(screen_.View()))) Show();
  }

  // How long the page may be left alone: until blinking cells turn or a key repeats.
  int64_t WakeForDisplay() const {
    const int64_t t = DeviceTime();
    int64_t wake = repeater_.NextDue() == INT64_MAX ? INT64_MAX : repeater_.NextDue() - t;
    if (!screen_.graphicsMode && CellsBlink(screen_.View())) {
      wake = std::min(wake, picture::NextBlinkTurn(t) - t);
    }
    return std::max<int64_t>(wake, 0);
  }

  RealTimeInput realTime_;
  typematic::KeyRepeater repeater_;
  picture::ScreenCopy screen_;  // what the machine presented last
  picture::ScreenCopy shown_;   // what the canvas shows
  picture::BlinkPhase shownPhase_;
  struct Cursor {
    bool visible = false;
    int column = -1, row = -1;
    uint32_t colour = 0;
    bool operator==(const Cursor&) const = default;
  };
  Cursor cursor_;  // as the page shows it
  bool shownValid_ = false;
  bool dirty_ = false;
  int64_t lastShown_ = INT64_MIN / 2;
  std::string pageText_;
  picture::Colours colours_{};
  std::vector<uint32_t> text_ = std::vector<uint32_t>(picture::kTextWidth * picture::kTextHeight);
  std::vector<uint32_t> canvas_ = std::vector<uint32_t>(picture::kTextWidth * picture::kTextHeight);
};

}  // namespace

std::unique_ptr<pc::Device> CreateBrowserDevice() { return std::make_unique<BrowserDevice>(); }

}  // namespace devices
