// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal device: the emulated PC in a text terminal through ncursesw, joining the
// painter (terminal_painter.h), the keyboard (terminal_keys.h) and the wall clock's wait loop.
#include "devices/terminal/terminal_device.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "devices/overlay.h"
#include "devices/real_time_input.h"
#include "devices/replay_view.h"
#include "devices/terminal/terminal_capability.h"
#include "devices/terminal/terminal_keys.h"
#include "devices/terminal/terminal_painter.h"
#include "devices/terminal/terminal_restore.h"
#include "pc/device.h"

namespace devices {

namespace {

constexpr int64_t kBellGapMicros = 200000;

// False when a signal cut the sleep short.
bool SleepForInput(int64_t microseconds) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  const int64_t capped = std::min<int64_t>(microseconds, 1000000);
  timespec timeout{static_cast<time_t>(capped / 1000000),
                   static_cast<long>(capped % 1000000) * 1000};
  const int result = ppoll(&input, 1, &timeout, nullptr);
  return !(result < 0 && errno == EINTR);
}

class TerminalDevice final : public pc::Device, public ReplayViewer {
 public:
  explicit TerminalDevice(SCREEN* screen) : painter_(screen, realTime_) {}

  bool RealTime() const override { return true; }

  void Present(const pc::DisplayState& display) override { painter_.Present(display); }

  void PollInput(int64_t, pc::KeyBuffer& keys) override {
    ReadKeys(keys);
    HoldWhileTooSmall(keys);
    ShowBesides();
    painter_.DrawIfDue();
  }

  int64_t WaitInput(int64_t now, int64_t deadline, bool, pc::KeyBuffer& keys) override {
    return realTime_.WaitForInput(
        now, deadline, [&] { PollInput(now, keys); },
        // Text that changed is drawn when its frame is due, even while the wait goes on.
        // False after a signal: the machine looks at it.
        [&](int64_t left) {
          return SleepForInput(painter_.UntilDrawDue(std::min(left, UntilMarkEnds())));
        });
  }

  void WaitBegins(pc::WaitKind, const pc::DisplayState& display) override {
    readyAt_ = overlay::WaitsAtReady(display) ? realTime_.TypedCount() : -1;
    painter_.WaitBegins(display);
    ShowBesides();
  }

  // The bell, which the player may not hear: the speaker mark shows the tone as well.
  void Tone(int hertz, int64_t) override {
    if (hertz > 0 && toneSince_ < 0) toneSince_ = realTime_.Now();
    if (hertz <= 0) toneSince_ = -1;
    if (hertz > 0)
      markUntil_ = std::max(markUntil_, realTime_.Now() + overlay::kShortestMarkMicros);
    ShowBesides();
    if (hertz <= 0 || realTime_.Now() - lastBell_ < kBellGapMicros) return;
    lastBell_ = realTime_.Now();
    terminal::WriteAll("\a");
  }

  void Finish(const pc::DisplayState&) override { painter_.Close(); }

  // A replay's mark, and the viewer's keys, in the row below the picture.
  void ShowReplay(const ReplayView& view) override {
    painter_.ShowStatus(ReplayMark(view) + (view.held ? " - Paused (any key goes on)" : "") +
                        "   P hold  F faster  N next jump  Esc Esc Esc stop");
  }

 private:
  bool MarkShown() const { return toneSince_ >= 0 || realTime_.Now() < markUntil_; }
  int64_t UntilMarkEnds() const {
    return toneSince_ >= 0 || !MarkShown() ? INT64_MAX : markUntil_ - realTime_.Now();
  }
  void ShowBesides() { painter_.ShowBesides(readyAt_ == realTime_.TypedCount(), MarkShown()); }

  // While the terminal is too small to show the game, the game is held as by the Pause key
  // (a key typed meanwhile only holds it on); it goes on once the terminal is large enough.
  void HoldWhileTooSmall(pc::KeyBuffer& keys) {
    const bool tooSmall = painter_.TooSmall();
    if (tooSmall && !realTime_.Paused()) {
      realTime_.Pause(keys);
      heldForSize_ = true;
    } else if (!tooSmall && heldForSize_) {
      heldForSize_ = false;
      if (realTime_.Paused()) realTime_.Type(keys, 0);  // ends the pause; the PC swallows it
    }
  }

  void ReadKeys(pc::KeyBuffer& keys) {
    if (!painter_.Open()) return;
    wint_t code = 0;
    int status;
    while ((status = get_wch(&code)) != ERR) {
      const bool functionKey = status == KEY_CODE_YES;
      if (functionKey && code == KEY_RESIZE) {
        painter_.Resized();
        continue;
      }
      if (functionKey && code == KEY_F(1)) {
        realTime_.Help(keys);  // the keys, over the picture, until the next key
        continue;
      }
      const auto pc = terminal::PcKeyOfTerminal(functionKey, static_cast<uint32_t>(code));
      if (!pc) continue;
      if (*pc == terminal::kCtrlC) {
        realTime_.Break(keys);
        return;
      }
      realTime_.Type(keys, *pc);
    }
  }

  RealTimeInput realTime_;
  terminal::Painter painter_;
  int64_t lastBell_ = -kBellGapMicros;
  int64_t toneSince_ = -1;  // when the tone sounding began; -1 in silence
  int64_t markUntil_ = 0;
  int64_t readyAt_ = -1;  // the keys typed when the jump began to wait at "Ready..."
  bool heldForSize_ = false;
};

}  // namespace

std::unique_ptr<pc::Device> CreateTerminalDevice() {
  if (!terminal::TerminalProblem().empty()) return nullptr;
  if (!terminal::SaveTerminal(STDOUT_FILENO)) return nullptr;
  terminal::ChooseUtf8Locale();
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) return nullptr;
  set_term(screen);
  terminal::SetUpKeyboard();
  return std::make_unique<TerminalDevice>(screen);
}

}  // namespace devices
