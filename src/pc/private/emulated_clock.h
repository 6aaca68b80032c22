// SPDX-License-Identifier: GPL-2.0-or-later
// The emulated PC's clock in microseconds. It moves only when the program spends (a status
// read) or sleeps; in real time a sleep ends when the wall clock reaches its end. Every new
// retrace shows the display on the device and lets it deliver timed keys.
#pragma once
#include <cstdint>

namespace pc::detail::clock {

void Reset(bool realTime);
bool RealTime();
int64_t Now();
// The cost of one operation (a status read).
void Spend(int64_t micros);
// Lets emulated time pass until `target`, the device sleeping retrace by retrace.
void SleepUntil(int64_t target);
// A status read outside the retrace: sleeps until the next retrace begins. The display then
// leaves its picture of that retrace to the program's next reads (StatusSampled).
void SleepUntilRetrace();
// A status read samples the retrace bit now. The picture of a retrace the program waited for
// is taken at its first read that follows another read with video memory untouched between:
// the program has finished drawing and idles in its wait. At the latest it is taken when the
// retrace ends.
void StatusSampled();
// The program wrote to video memory (the frame buffer or the colour table).
void VideoTouched();
// A new retrace is handled, the Pause key, Ctrl-Break or a signal acted on.
void Tick();
// As Tick, and the device hands over what has been typed.
void Poll();
// Waits until a key is in the buffer (or Ctrl-Break or a signal ends the program). The first
// retrace shows what the program drew last; from then on nothing of the PC changes until a
// key comes, so the device is left to sleep until one does.
void WaitForKeyboard();

bool InRetrace(int64_t t);
int64_t NextRetraceStart(int64_t t);

// SIGINT, SIGTERM and SIGHUP end the program as an interruption at the next poll or wait.
void InstallSignalHandlers();
void ClearInterruption();
// A signal had arrived when the device was last asked for input.
bool SignalAtInput();
// A signal has arrived by now, whether or not the device has been asked since.
bool SignalPending();

}  // namespace pc::detail::clock
