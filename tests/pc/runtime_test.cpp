// SPDX-License-Identifier: GPL-2.0-or-later
// The run time: the random generator, the clock, the command line, program end with its
// termination hook, and memory.
#include <gtest/gtest.h>

#include <set>

#include "pc/delay.h"
#include "pc/keyboard.h"
#include "pc/runtime.h"
#include "support/in_process.h"

namespace {

namespace runtime = pc::runtime;
using in_process::EndCode;

// The tests rely on the state the base fixture leaves: CommandLineArguments, for one, expects no
// arguments before it sets its own.
class Runtime : public in_process::FreshPc {};

// Seeding first makes the result depend on the arguments alone, so two calls can be compared
// whole.
std::vector<uint16_t> Draws(unsigned seed, uint16_t n, int count) {
  pc::test::SetSeed(seed);
  std::vector<uint16_t> draws;
  for (int i = 0; i < count; ++i) draws.push_back(runtime::Random(n));
  return draws;
}

TEST_F(Runtime, RandomOfZeroAndOneIsZero) {
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(runtime::Random(0), 0);
    EXPECT_EQ(runtime::Random(1), 0);
  }
}

TEST_F(Runtime, RandomCoversItsRangeAndNothingElse) {
  std::vector<int> seen(10, 0);
  for (uint16_t value : Draws(3, 10, 10000)) {
    ASSERT_LT(value, 10);
    ++seen[value];
  }
  // 10000 draws over 10 values give 1000 each on average, with a standard deviation of about 30,
  // so the bounds lie five deviations away. The seed is fixed, so the counts do not change from
  // run to run.
  for (int count : seen) {
    EXPECT_GT(count, 850);
    EXPECT_LT(count, 1150);
  }
  // The largest bound a uint16_t can hold is still exclusive: 65535 itself must not be drawn.
  for (uint16_t value : Draws(4, 65535, 1000)) EXPECT_LT(value, 65535);
}

TEST_F(Runtime, ASeedGivesOneSequence) {
  EXPECT_EQ(Draws(7, 1000, 50), Draws(7, 1000, 50));
  EXPECT_NE(Draws(7, 1000, 50), Draws(8, 1000, 50));
  pc::test::SetSeed(7);
  runtime::Random(1000);
  runtime::Randomize();  // a fixed seed replaces the time of day
  pc::test::SetSeed(7);
  std::vector<uint16_t> fromStart = Draws(7, 1000, 5);
  pc::test::SetSeed(7);
  // One draw moves the generator off its start, so Randomize has something to undo: the five draws
  // after it must equal the first five of seed 7.
  runtime::Random(5);
  runtime::Randomize();
  std::vector<uint16_t> afterRandomize;
  for (int i = 0; i < 5; ++i) afterRandomize.push_back(runtime::Random(1000));
  EXPECT_EQ(afterRandomize, fromStart);
}

TEST_F(Runtime, TheClockFollowsEmulatedTime) {
  runtime::ClockTime before = runtime::GetTime();
  pc::delay::Wait(50);
  runtime::ClockTime after = runtime::GetTime();
  // 50 ms are five hundredths. Adding 100 before the remainder covers a second that rolls over:
  // from 98 to 3 gives (3 + 100 - 98) % 100 = 5.
  EXPECT_EQ((after.hundredths + 100 - before.hundredths) % 100, 5);
  EXPECT_LT(after.hour, 24);
  EXPECT_LT(after.minute, 60);
  EXPECT_LT(after.second, 60);
}

TEST_F(Runtime, CommandLineArguments) {
  EXPECT_EQ(runtime::ParamCount(), 0);
  pc::test::SetCommandLine({"-x", "word"});
  EXPECT_EQ(runtime::ParamCount(), 2);
  EXPECT_EQ(runtime::ParamStr(1), "-x");
  EXPECT_EQ(runtime::ParamStr(2), "word");
  // An index past the last argument gives an empty string, not an error.
  EXPECT_EQ(runtime::ParamStr(3), "");
}

// The hooks are plain functions without captures, so they count in a global, which the test sets
// to zero first.
int hookRuns = 0;
void CountingHook() { ++hookRuns; }
void ChainingHook() {
  ++hookRuns;
  runtime::SetExitProc(CountingHook);
}

TEST_F(Runtime, HaltAndRunErrorEndTheProgramWithTheirCodes) {
  EXPECT_EQ(EndCode([] { runtime::Halt(3); }), 3);
  EXPECT_EQ(EndCode([] { runtime::RunError(106); }), 106);
  EXPECT_EQ(EndCode([] { runtime::Interrupt(); }), 255);
  // Caught by hand because EndCode hands back just the exit code, and the flag is wanted here.
  try {
    runtime::RunError(101);
  } catch (const pc::test::ProgramEnd& end) {
    EXPECT_TRUE(end.runtimeError);
  }
}

TEST_F(Runtime, TheTerminationHookRunsOnceAndAHookItInstallsRunsNext) {
  hookRuns = 0;
  runtime::SetExitProc(ChainingHook);
  EXPECT_EQ(runtime::GetExitProc(), &ChainingHook);
  pc::test::RunExitHook();
  // ChainingHook counts once and installs CountingHook, which the same call then runs: 1 + 1 = 2.
  // Both are then used up, so the second call adds nothing and the hook reads back as null.
  EXPECT_EQ(hookRuns, 2);
  pc::test::RunExitHook();
  EXPECT_EQ(hookRuns, 2);
  EXPECT_EQ(runtime::GetExitProc(), nullptr);
}

TEST_F(Runtime, GetMemGivesAZeroedBlock) {
  uint8_t* block = runtime::GetMem(12000);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[0], 0);
  // Index 11999 is the last byte of the 12000 asked for.
  block[11999] = 1;
  EXPECT_EQ(block[11999], 1);
}

}  // namespace
