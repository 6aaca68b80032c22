// The terminal device: the emulated PC in a text terminal through ncursesw, joining the
// painter (terminal_painter.h), the keyboard (terminal_keys.h) and the wall clock's wait loop.
#include "devices/terminal/terminal_device.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "devices/real_time_input.h"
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

class TerminalDevice final : public pc::Device {
 public:
  explicit TerminalDevice(SCREEN* screen) : painter_(screen, realTime_) {}

  bool RealTime() const override { return true; }

  void Present(const pc::DisplayState& display) override { painter_.Present(display); }

  void PollInput(int64_t, pc::KeyBuffer& keys) override {
    ReadKeys(keys);
    painter_.DrawIfDue();
  }

  int64_t WaitInput(int64_t now, int64_t deadline, bool, pc::KeyBuffer& keys) override {
    return realTime_.WaitForInput(
        now, deadline, [&] { PollInput(now, keys); },
        // Text that changed is drawn when its frame is due, even while the wait goes on.
        // False after a signal: the machine looks at it.
        [&](int64_t left) { return SleepForInput(painter_.UntilDrawDue(left)); });
  }

  void WaitBegins(pc::WaitKind, const pc::DisplayState& display) override {
    painter_.WaitBegins(display);
  }

  void Tone(int hertz, int64_t) override {
    if (hertz <= 0 || realTime_.Now() - lastBell_ < kBellGapMicros) return;
    lastBell_ = realTime_.Now();
    terminal::WriteAll("\a");
  }

  void Finish(const pc::DisplayState&) override { painter_.Close(); }

 private:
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
