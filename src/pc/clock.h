// SPDX-License-Identifier: GPL-2.0-or-later
// The PC's clocks as the devices see them: the wall clock that real time follows, the emulated
// clock, and whether a signal has asked the program to end.
#pragma once
#include <cstdint>

namespace pc {

// Microseconds of the wall clock since the emulated PC started: the one wall clock, which
// emulated time follows in real time and by which real-time devices pace themselves.
int64_t WallClockMicros();
// The emulated clock now, in microseconds: the same in every run that gets the same input.
int64_t EmulatedMicros();
// A signal (SIGINT, SIGTERM, SIGHUP) had arrived when the device was last asked for input: the
// program ends there as an interruption, as if the device had typed Ctrl-Break.
bool SignalArrived();
// A signal (SIGINT, SIGTERM, SIGHUP) has arrived by now: a device that waits on its own (a
// replay keeping its pace, holding its final screen) stops waiting.
bool SignalPending();
// A real-time device held the PC for this long (a dialog of its own was open): the wall clock
// that emulated time follows leaves that time out, so that the game resumes where it was.
void LeaveOutOfWallClock(int64_t micros);
// The wall clock starts again from 0, as when the PC is switched on.
void RestartWallClock();

}  // namespace pc
