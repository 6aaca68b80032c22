// SPDX-License-Identifier: GPL-2.0-or-later
// The browser device: the emulated PC shown on the page's canvas, its keys taken from the page's
// keyboard events and its speaker played through Web Audio. Emulated time follows the wall
// clock; every wait sleeps in the browser's event loop (Asyncify), so the page stays alive.
#include "devices/browser/browser_device.h"

#include <algorithm>
#include <string>

#include "devices/browser/browser_keys.h"
#include "devices/browser/browser_painter.h"
#include "devices/browser/page_bridge.h"
#include "devices/cp437.h"
#include "devices/overlay.h"
#include "devices/real_time_input.h"

namespace devices {

namespace {

using pc::DisplayState;
using pc::KeyBuffer;

constexpr int64_t kLongestSleepMicros = 1000000;
// The page's sleeps end up to this much either side of their time (the browser counts them in
// whole milliseconds). A wait that wakes so close before its deadline has reached it: sleeping
// again for the rest would cost another wake-up of the page, and the picture would be no better.
constexpr int64_t kSleepPrecisionMicros = 500;

// The page's own keys, as the keys' help lists them.
const std::vector<std::string_view> kPageKeys = {
    "Ctrl-Break  interrupts the game, saving nothing (Ctrl+Pause)",
};

std::string HelpText() {
  std::string text;
  for (const std::string& line : overlay::HelpLines(kPageKeys)) {
    text += cp437::ToUtf8(line);
    text += '\n';
  }
  return text;
}

class BrowserDevice final : public pc::Device {
 public:
  bool RealTime() const override { return true; }
  void Present(const DisplayState& display) override { painter_.Present(display); }

  void PollInput(int64_t, KeyBuffer& keys) override {
    if (!keys_.Take(keys)) return;
    ShowState();
    painter_.Refresh();
  }

  int64_t WaitInput(int64_t now, int64_t deadline, bool, KeyBuffer& keys) override {
    const bool bounded = deadline != pc::kNoDeadline;
    const int64_t closeEnough = bounded ? deadline - kSleepPrecisionMicros : deadline;
    const int64_t reached = realTime_.WaitForInput(
        now, closeEnough, [&] { PollInput(now, keys); },
        [&](int64_t leftBeforeCloseEnough) {
          // A wait without a deadline sleeps until a key, a blink or a key repeat is due (the
          // clock catches up with the wall clock after the wait). A deadline is kept also while
          // the program is blocked on the keyboard: its first step ends at the next retrace,
          // which shows the echo of the key just typed.
          const int64_t left =
              bounded ? leftBeforeCloseEnough + kSleepPrecisionMicros : leftBeforeCloseEnough;
          const int64_t wait = bounded ? std::min(left, WakeForDisplay()) : WakeForDisplay();
          const double held =
              page::Sleep(static_cast<double>(std::min(wait, kLongestSleepMicros)) / 1000.0);
          // The game stood still while the page held it: the clock leaves that time out.
          if (held > 0) pc::LeaveOutOfWallClock(static_cast<int64_t>(held * 1000.0));
          return true;
        });
    return bounded && reached >= closeEnough ? std::max(reached, deadline) : reached;
  }

  void WaitBegins(pc::WaitKind, const DisplayState& display) override {
    readyAt_ = overlay::WaitsAtReady(display) ? realTime_.TypedCount() : -1;
    ShowState();
    painter_.ShowStill(display);
  }

  void Tone(int hertz, int64_t) override { page::Tone(hertz); }

  void Finish(const DisplayState& display) override {
    painter_.ShowStill(display);
    page::Finished();
  }

 private:
  // What the page shows besides the game's picture, as things stand: handed over when it
  // changed.
  void ShowState() {
    const bool help = realTime_.HelpShown();
    const bool hint = readyAt_ == realTime_.TypedCount();
    if (help == shownHelp_ && hint == shownHint_) return;
    shownHelp_ = help;
    shownHint_ = hint;
    static const std::string helpText = HelpText();
    page::Overlays(help ? helpText : std::string(),
                   hint ? std::string(overlay::kHelpHint) : std::string());
  }

  // How long the page may be left alone: until blinking cells turn or a key repeats.
  int64_t WakeForDisplay() const {
    const int64_t t = realTime_.Now();
    return std::max<int64_t>(std::min(keys_.UntilNextRepeat(t), painter_.UntilBlinkTurns(t)), 0);
  }

  RealTimeInput realTime_;
  browser::Keys keys_{realTime_};
  browser::Painter painter_{realTime_};
  int64_t readyAt_ = -1;  // the keys typed when the jump began to wait at "Ready..."
  bool shownHelp_ = false, shownHint_ = false;
};

}  // namespace

std::unique_ptr<pc::Device> CreateBrowserDevice() { return std::make_unique<BrowserDevice>(); }

}  // namespace devices
