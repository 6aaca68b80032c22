// The emulated clock, the retrace timing of the 70 Hz display and the points where the device
// is shown the screen and asked for input.
#include "platform/emulated_clock.h"

#include <algorithm>
#include <chrono>
#include <csignal>

#include "platform/machine_state.h"
#include "platform/runtime.h"

namespace platform {

namespace {
using SteadyClock = std::chrono::steady_clock;
SteadyClock::time_point wallStart = SteadyClock::now();
}  // namespace

int64_t WallClockMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - wallStart)
      .count();
}

}  // namespace platform

namespace platform::detail::clock {

namespace {

struct ClockState {
  int64_t now = 0;
  bool realTime = false;
  int64_t lastRetrace = 0;
  uint64_t presentedVersion = 0;
};
ClockState state;

volatile std::sig_atomic_t signalled = 0;

void OnSignal(int) { signalled = 1; }

void PresentIfChanged() {
  Machine& machine = TheMachine();
  if (!machine.graphicsMode && machine.textVersion == state.presentedVersion) return;
  state.presentedVersion = machine.textVersion;
  TheDevice().Present(CurrentDisplay());
}

void ActOnBreak() {
  if (signalled || TheMachine().keys.BreakRequested()) runtime::Interrupt();
}

// A new retrace shows the frame and lets the device type what is due. Between retraces the
// device is asked only when the program looks at the keyboard: a status read is too frequent.
void NoticeRetraces() {
  int64_t retrace = RetraceIndex(state.now);
  if (retrace != state.lastRetrace) {
    state.lastRetrace = retrace;
    PresentIfChanged();
    TheDevice().PollInput(state.now, TheMachine().keys);
  }
  ActOnBreak();
}

void CatchUpWithWall() {
  if (state.realTime) state.now = std::max(state.now, WallClockMicros());
}

}  // namespace

void Reset(bool realTime) {
  state = ClockState{};
  state.realTime = realTime;
  wallStart = SteadyClock::now();
}

bool RealTime() { return state.realTime; }
int64_t Now() { return state.now; }

bool InRetrace(int64_t t) {
  int64_t retrace = RetraceIndex(t);
  return retrace > 0 && t - RetraceStart(retrace) < kRetraceMicros;
}
int64_t NextRetraceStart(int64_t t) { return RetraceStart(RetraceIndex(t) + 1); }

void Spend(int64_t micros) {
  state.now += micros;
  CatchUpWithWall();
  NoticeRetraces();
}

void SleepUntil(int64_t target) {
  while (state.now < target) {
    int64_t step = std::min(target, NextRetraceStart(state.now));
    int64_t reached = TheDevice().WaitInput(state.now, step, false, TheMachine().keys);
    // A sleep ends exactly on time in virtual time; in real time keys may wake it early.
    if (state.realTime) reached = std::max(reached, WallClockMicros());
    state.now = state.realTime ? std::max(state.now, std::min(reached, step)) : step;
    NoticeRetraces();
  }
}

void Tick() {
  CatchUpWithWall();
  NoticeRetraces();
}

void Poll() {
  Tick();
  TheDevice().PollInput(state.now, TheMachine().keys);
  ActOnBreak();
}

void WaitForKeyboard() {
  int64_t step = NextRetraceStart(state.now);
  int64_t reached = TheDevice().WaitInput(state.now, step, true, TheMachine().keys);
  state.now = std::max(state.now, std::min(reached, step));
  Poll();
}

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  std::signal(SIGXFSZ, SIG_IGN);  // a file-size limit becomes a write error instead
}

void ClearInterruption() { signalled = 0; }

}  // namespace platform::detail::clock
