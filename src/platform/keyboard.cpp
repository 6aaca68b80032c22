// Key pending and Read key on the BIOS keyboard buffer, the speaker and the delay.
#include "platform/keyboard.h"

#include "platform/emulated_clock.h"
#include "platform/keyboard_internal.h"
#include "platform/machine_state.h"

namespace platform::detail {

namespace {

// Turns the 16-bit keys of the machine's buffer into the bytes a program reads, and times tones
// for a log. A key with a low byte of 0 is read in two halves: the 0 first, then its high byte,
// which waits in this variable between calls; -1 means no half is outstanding. ReadKey takes what
// is there, polls, and announces a wait only if there is still nothing.
int pendingScanCode = -1;  // the second half of an extended key

struct Sounding {
  int hertz = 0;
  int64_t since = 0;
};
Sounding tone;
std::vector<std::string> toneLog;

uint8_t TakeKey() {
  if (pendingScanCode >= 0) {
    uint8_t scan = static_cast<uint8_t>(pendingScanCode);
    pendingScanCode = -1;
    return scan;
  }
  // For example, 0x4800 yields 0 now and 0x48 on the next call, while 0x1C0D yields 0x0D and its
  // high byte is dropped.
  uint16_t key = TheMachine().keys.Take();
  if ((key & 0xFF) == 0) {
    pendingScanCode = key >> 8;
    return 0;
  }
  return static_cast<uint8_t>(key & 0xFF);
}

bool KeyWaiting() { return pendingScanCode >= 0 || !TheMachine().keys.Empty(); }

void FinishTone() {
  if (tone.hertz == 0) return;
  toneLog.push_back(ToneLine(tone.hertz, clock::Now() - tone.since));
  tone = {};
}

}  // namespace

uint8_t ReadKeyUnannounced() {
  if (pendingScanCode < 0) {
    clock::Poll();
    while (TheMachine().keys.Empty()) clock::WaitForKeyboard();
  }
  return TakeKey();
}

void AnnounceWait(bool line) {
  Machine& machine = TheMachine();
  machine.cursorVisible = true;
  TextChanged();
  TheDevice().WaitBegins(line ? WaitKind::Line : WaitKind::Key, CurrentDisplay());
}

void EndWait() {
  TheMachine().cursorVisible = false;
  TextChanged();
}

void DropHalfReadKey() { pendingScanCode = -1; }

void ResetKeyboard() {
  pendingScanCode = -1;
  tone = {};
  toneLog.clear();
}

std::string ToneLine(int hertz, int64_t micros) {
  // Rounds to the nearest millisecond: 1499 microseconds give 1 ms, 1500 give 2 ms.
  return "tone " + std::to_string(hertz) + " Hz " + std::to_string((micros + 500) / 1000) + " ms";
}

const std::vector<std::string>& ToneLog() { return toneLog; }

}  // namespace platform::detail

namespace platform::keyboard {

bool KeyPending() {
  if (detail::KeyWaiting()) return true;
  detail::clock::Poll();
  return detail::KeyWaiting();
}

uint8_t ReadKey() {
  if (detail::KeyWaiting()) return detail::TakeKey();
  detail::clock::Poll();
  if (detail::KeyWaiting()) return detail::TakeKey();
  detail::AnnounceWait(false);
  uint8_t key = detail::ReadKeyUnannounced();
  detail::EndWait();
  return key;
}

void ToneOn(int hertz) {
  if (hertz <= 0) {
    ToneOff();
    return;
  }
  // The old tone must be logged before its start time is overwritten on the next line.
  detail::FinishTone();
  detail::tone = {hertz, detail::clock::Now()};
  detail::TheDevice().Tone(hertz, detail::clock::Now());
}

void ToneOff() {
  if (detail::tone.hertz == 0) return;
  detail::FinishTone();
  detail::TheDevice().Tone(0, detail::clock::Now());
}

void Wait(int milliseconds) {
  if (milliseconds <= 0) return;
  // Widened before multiplying, as 3,000,000 ms would overflow a 32-bit int once turned into
  // microseconds.
  detail::clock::SleepUntil(detail::clock::Now() + int64_t{milliseconds} * 1000);
}

}  // namespace platform::keyboard
