// SPDX-License-Identifier: GPL-2.0-or-later
// For tests that call game procedures in-process, without RunMachine: put the emulated PC back
// to its start, script the keyboard, fix the random seed, read the screen and the tones.
//
//   pc::test::ResetMachine();
//   pc::test::SetKeyScript("3\n<wait 40><up>");
//   try { shell::RunGame(); } catch (const pc::test::ProgramEnd& end) { ... end.exitCode }
//
// Halt, RunError and Interrupt throw ProgramEnd; the termination hook does NOT run in-process
// (RunMachine runs it): call RunExitHook() to run it as the end of the program would.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pc/device.h"
#include "pc/program_end.h"
#include "testing/bare_machine.h"  // SetSeed

namespace pc::test {

// Halt (its code), RunError (the error number, runtimeError set) and Interrupt (255) throw
// pc::ProgramEnd.
using pc::ProgramEnd;

// A PC just switched on: text mode, blank screen, empty keyboard buffer, clock at 0 (virtual
// time), no graphics drivers registered, no termination hook, seed 0, no command-line
// arguments, no memory limit, a headless device with an empty key script.
void ResetMachine();
// The keys the headless device types from now on, in the SKYLEAP_KEYS syntax (replaces any
// rest of the previous script). Used up while the program waits: Interrupt (exit code 255).
void SetKeyScript(const std::string& script);
// From now on the emulated clock follows the wall clock, as in the window: it starts again
// from 0, and a wait lasts as long as it says. ResetMachine goes back to virtual time.
void FollowWallClock();
// Called with every frame the display shows (each retrace in graphics mode), from now on and
// across SetKeyScript; an empty function stops it. ResetMachine forgets it.
void WatchShownFrames(std::function<void(const pc::DisplayState&)> watch);
// Called each time the program polls the keyboard (a frame of the jump's loop polls once), so
// a test can type as a player would, on what the game state shows; ResetMachine forgets it.
void PlayAlong(std::function<void(pc::KeyBuffer&)> player);
// The device the PC shows on and reads its keys from, in place of the headless one that
// ResetMachine and SetKeyScript give it; and the present device handed over (to put another
// in front of it, say), leaving the PC none until SetDevice.
void SetDevice(std::unique_ptr<Device> device);
std::unique_ptr<Device> TakeDevice();
void SetCommandLine(const std::vector<std::string>& arguments);  // without the program name
// The text screen's row (1..25) in UTF-8, trailing blanks dropped.
std::string TextRow(int row);
// Every tone since ResetMachine: "tone 2000 Hz 15 ms" (the emulated duration).
std::vector<std::string> Tones();
// The emulated clock in microseconds.
long long EmulatedMicros();
// Runs the termination hook as the end of the program does (once; a hook it installs runs too).
void RunExitHook();

}  // namespace pc::test
