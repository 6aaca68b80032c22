// SPDX-License-Identifier: GPL-2.0-or-later
// The emulated clock, the retrace timing of the 70 Hz display and the points where the device
// is shown the screen and asked for input. The emulated PC computes in no time at all: its clock
// moves only by the cost of status reads and by sleeping. In real time a sleep lasts until the
// wall clock reaches its end, so the program's own work (and the device's drawing) never pushes
// the clock past a retrace: every frame the game draws is a frame the display shows.
#include "pc/private/emulated_clock.h"

#include <algorithm>
#include <csignal>

#include "pc/clock.h"
#include "pc/private/machine_state.h"
#include "pc/runtime.h"

namespace pc::detail::clock {

namespace {

struct ClockState {
  int64_t now = 0;
  bool realTime = false;
  int64_t lastRetrace = 0;
  uint64_t presentedVersion = 0;
  bool waitingForRetrace = false;  // a status read sleeps until the next retrace begins
  int64_t pictureDue = 0;  // a retrace whose picture waits for the program to finish drawing
  uint64_t videoTouches = 0, videoTouchesAtLastRead = 0;
  bool signalAtInput = false;  // a signal had arrived when the device was last asked for input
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

void ShowPicture() {
  state.pictureDue = 0;
  PresentIfChanged();
}

// A retrace whose picture still waits is shown as the screen stands once the retrace is over.
void ShowPictureOfEndedRetrace() {
  if (state.pictureDue > 0 && state.now >= RetraceStart(state.pictureDue) + kRetraceMicros)
    ShowPicture();
}

// Every question to the device for input goes through here. A signal is taken as a Ctrl-Break
// typed at such a point, so a recording can keep it and a replay end at the same place.
template <typename Ask>
auto AskDevice(Ask ask) {
  state.signalAtInput = signalled != 0;
  auto answer = ask(TheDevice(), TheMachine().keys);
  if (state.signalAtInput) TheMachine().keys.Break();
  return answer;
}

// The Pause key: like the PC's keyboard handler, the machine holds the program wherever it is
// until the next key, which the key buffer swallows. No retrace passes and the emulated clock
// stands still; in real time the wall clock leaves the pause out. The device's own time goes
// on meanwhile (a key script's waits count in it).
void StandStillWhilePaused() {
  KeyRing& keys = TheMachine().keys;
  const int64_t pausedAt = WallClockMicros();
  int64_t deviceTime = state.now;
  while (keys.Paused() && !keys.BreakRequested()) {
    const int64_t from = state.realTime ? WallClockMicros() : deviceTime;
    deviceTime = std::max(deviceTime, AskDevice([&](Device& device, KeyBuffer& buffer) {
                            return device.WaitInput(from, kNoDeadline, true, buffer);
                          }));
  }
  if (state.realTime) LeaveOutOfWallClock(WallClockMicros() - pausedAt);
}

void ActOnBreak() {
  if (TheMachine().keys.Paused()) StandStillWhilePaused();
  if (TheMachine().keys.BreakRequested()) runtime::Interrupt();
}

void PollDevice() {
  AskDevice([](Device& device, KeyBuffer& keys) {
    device.PollInput(state.now, keys);
    return 0;
  });
}

// A new retrace shows the frame and lets the device type what is due; false when none began.
// The frame is shown at once unless the program is waiting for this retrace in a status read:
// then it is shown when the program has finished drawing (StatusSampled). Between retraces the
// device is asked only when the program looks at the keyboard: a status read is too frequent.
bool NoticeNewRetrace() {
  ShowPictureOfEndedRetrace();
  int64_t retrace = RetraceIndex(state.now);
  if (retrace == state.lastRetrace) return false;
  state.lastRetrace = retrace;
  if (state.waitingForRetrace) {
    state.pictureDue = retrace;
    ShowPictureOfEndedRetrace();  // a stall may have carried the clock past its end
  } else {
    ShowPicture();
  }
  PollDevice();
  return true;
}

void NoticeRetraces() {
  NoticeNewRetrace();
  ActOnBreak();
}

// Further behind the wall clock than this (a stall of the machine), the clock jumps forward
// instead of racing through the missed retraces.
constexpr int64_t kLagBeforeResync = 3 * 1000000 / kFramesPerSecond;

int64_t AskToWait(int64_t now, int64_t step, bool programWaitsForKey) {
  return AskDevice([&](Device& device, KeyBuffer& keys) {
    return device.WaitInput(now, step, programWaitsForKey, keys);
  });
}

// Where one sleep step of the device to `step` ends.
int64_t SleepStepEnd(int64_t step, bool programWaitsForKey) {
  if (!state.realTime) {
    // In virtual time the device may also end the step later: a program blocked on the keyboard
    // sees no retrace, so the headless device skips them to its next key's.
    return std::max(state.now, AskToWait(state.now, step, programWaitsForKey));
  }
  int64_t reached =
      std::max(AskToWait(WallClockMicros(), step, programWaitsForKey), WallClockMicros());
  if (reached < step) return std::max(state.now, reached);  // woken early by a key
  if (reached - step <= kLagBeforeResync) return step;
  // After a stall the clock resumes at the start of the retrace the wall clock is in: a status
  // read that slept into it finds the retrace as after any other wait, and the picture of that
  // retrace waits for the program to finish drawing, as ever.
  return std::max(step, RetraceStart(RetraceIndex(reached)));
}

int64_t SleepStep(int64_t step, bool programWaitsForKey) {
  const int64_t reached = SleepStepEnd(step, programWaitsForKey);
  TheDevice().SleepEnded(step, reached);
  return reached;
}

}  // namespace

void Reset(bool realTime) {
  state = ClockState{};
  state.realTime = realTime;
  RestartWallClock();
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

void SleepUntilRetrace() {
  struct Waiting {
    Waiting() { state.waitingForRetrace = true; }
    ~Waiting() { state.waitingForRetrace = false; }
  } waiting;
  SleepUntil(NextRetraceStart(state.now));
}

void StatusSampled() {
  const bool untouched = state.videoTouches == state.videoTouchesAtLastRead;
  state.videoTouchesAtLastRead = state.videoTouches;
  if (state.pictureDue > 0 && untouched) ShowPicture();
}

void VideoTouched() { ++state.videoTouches; }

void Tick() { NoticeRetraces(); }

void Poll() {
  if (!NoticeNewRetrace()) PollDevice();
  ActOnBreak();
}

void WaitForKeyboard() {
  int64_t until = NextRetraceStart(state.now);
  while (TheMachine().keys.Empty()) {
    state.now = SleepStep(until, true);
    Poll();
    until = kNoDeadline;
  }
}

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  std::signal(SIGXFSZ, SIG_IGN);  // a file-size limit becomes a write error instead
}

void ClearInterruption() { signalled = 0; }

bool SignalAtInput() { return state.signalAtInput; }
bool SignalPending() { return signalled != 0; }

}  // namespace pc::detail::clock
