// The emulated clock, the retrace timing of the 70 Hz display and the points where the device
// is shown the screen and asked for input. The emulated PC computes in no time at all: its clock
// moves only by the cost of status reads and by sleeping. In real time a sleep lasts until the
// wall clock reaches its end, so the program's own work (and the device's drawing) never pushes
// the clock past a retrace: every frame the game draws is a frame the display shows.
#include "pc/emulated_clock.h"

#include <algorithm>
#include <chrono>
#include <csignal>

#include "pc/machine_state.h"
#include "pc/runtime.h"

namespace pc {

namespace {
using SteadyClock = std::chrono::steady_clock;
SteadyClock::time_point wallStart = SteadyClock::now();
}  // namespace

int64_t WallClockMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - wallStart)
      .count();
}

}  // namespace pc

namespace pc::detail::clock {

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

// A new retrace shows the frame and lets the device type what is due; false when none began.
// Between retraces the device is asked only when the program looks at the keyboard: a status
// read is too frequent.
bool NoticeNewRetrace() {
  int64_t retrace = RetraceIndex(state.now);
  if (retrace == state.lastRetrace) return false;
  state.lastRetrace = retrace;
  PresentIfChanged();
  TheDevice().PollInput(state.now, TheMachine().keys);
  return true;
}

void NoticeRetraces() {
  NoticeNewRetrace();
  ActOnBreak();
}

// Further behind the wall clock than this (a stall of the machine), the clock jumps forward
// instead of racing through the missed retraces.
constexpr int64_t kLagBeforeResync = 3 * 1000000 / kFramesPerSecond;

// One sleep step of the device, to `step` at most: returns where the clock stands after it.
int64_t SleepStep(int64_t step, bool programWaitsForKey) {
  if (!state.realTime) {
    // In virtual time the device may also end the step later: a program blocked on the keyboard
    // sees no retrace, so the headless device skips them to its next key's.
    return std::max(state.now, TheDevice().WaitInput(state.now, step, programWaitsForKey, TheMachine().keys));
  }
  int64_t reached =
      TheDevice().WaitInput(WallClockMicros(), step, programWaitsForKey, TheMachine().keys);
  reached = std::max(reached, WallClockMicros());
  if (reached < step) return std::max(state.now, reached);  // woken early by a key
  return reached - step > kLagBeforeResync ? reached : step;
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
  NoticeRetraces();
}

void SleepUntil(int64_t target) {
  while (state.now < target) {
    int64_t step = std::min(target, NextRetraceStart(state.now));
    state.now = SleepStep(step, false);
    NoticeRetraces();
  }
}

void Tick() { NoticeRetraces(); }

void Poll() {
  if (!NoticeNewRetrace()) TheDevice().PollInput(state.now, TheMachine().keys);
  ActOnBreak();
}

void WaitForKeyboard() {
  state.now = SleepStep(NextRetraceStart(state.now), true);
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

}  // namespace pc::detail::clock
