// SPDX-License-Identifier: GPL-2.0-or-later
// The language run time: random numbers, clock, command line, memory, program end with its
// termination hook, and run-time errors. Its files are in text_file.h and block_file.h, its
// sine and arc tangent in real_math.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/device.h"

namespace pc::runtime {

// One generator for the whole program. Random(0) = 0.
uint16_t Random(uint16_t n);
// Seeds from the time of day (or from SKYLEAP_SEED when it is set).
void Randomize();

struct ClockTime {
  uint16_t hour, minute, second, hundredths;
};
ClockTime GetTime();

int ParamCount();
std::string ParamStr(int index);  // 1-based; 0 = program name

// Allocates a block of memory kept until the program ends; failure is run-time error 203.
uint8_t* GetMem(size_t bytes);

using ExitProcedure = void (*)();
// The termination hook, run once when the program ends (by Halt, a run-time error or an
// interruption).
ExitProcedure GetExitProc();
void SetExitProc(ExitProcedure procedure);

// Ends the program at once with this exit code; the termination hook runs first.
[[noreturn]] void Halt(int exitCode);
// Ends the program with a run-time error: the hook runs, then "Runtime error N: text" is written
// on the console, and N is the exit code.
[[noreturn]] void RunError(int code);
// Ctrl-Break: the hook runs, nothing is saved, exit code 255.
[[noreturn]] void Interrupt();

// Tells the device what a jump came to, with the random generator's state; no part of the PC
// the game could see.
void NoteJump(JumpOutcome outcome);

// Run-time error numbers the game meets.
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kDiskReadError = 100;
inline constexpr int kDiskWriteError = 101;
inline constexpr int kFileNotOpen = 103;
inline constexpr int kFileNotOpenForInput = 104;
inline constexpr int kFileNotOpenForOutput = 105;
inline constexpr int kInvalidNumericFormat = 106;
inline constexpr int kHeapOverflow = 203;
// What the program ends with when the run time meets an exception it has no number for.
inline constexpr int kUnhandledException = 217;
inline constexpr int kInterruptedExitCode = 255;

}  // namespace pc::runtime
