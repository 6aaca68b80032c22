// The run time: the random generator, the clock, the command line, program end with its
// termination hook, and memory.
#include <gtest/gtest.h>

#include <set>

#include "pc/keyboard.h"
#include "pc/runtime.h"
#include "support/in_process.h"
#include "pc/delay.h"

namespace {

namespace rt = pc::runtime;
using in_process::EndCode;

class Runtime : public in_process::FreshPc {};

std::vector<uint16_t> Draws(unsigned seed, uint16_t n, int count) {
  pc::test::SetSeed(seed);
  std::vector<uint16_t> draws;
  for (int i = 0; i < count; ++i) draws.push_back(rt::Random(n));
  return draws;
}

TEST_F(Runtime, RandomOfZeroAndOneIsZero) {
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(rt::Random(0), 0);
    EXPECT_EQ(rt::Random(1), 0);
  }
}

TEST_F(Runtime, RandomCoversItsRangeAndNothingElse) {
  std::vector<int> seen(10, 0);
  for (uint16_t value : Draws(3, 10, 10000)) {
    ASSERT_LT(value, 10);
    ++seen[value];
  }
  for (int count : seen) {
    EXPECT_GT(count, 850);
    EXPECT_LT(count, 1150);
  }
  for (uint16_t value : Draws(4, 65535, 1000)) EXPECT_LT(value, 65535);
}

TEST_F(Runtime, ASeedGivesOneSequence) {
  EXPECT_EQ(Draws(7, 1000, 50), Draws(7, 1000, 50));
  EXPECT_NE(Draws(7, 1000, 50), Draws(8, 1000, 50));
  pc::test::SetSeed(7);
  rt::Random(1000);
  rt::Randomize();  // a fixed seed replaces the time of day
  pc::test::SetSeed(7);
  std::vector<uint16_t> fromStart = Draws(7, 1000, 5);
  pc::test::SetSeed(7);
  rt::Random(5);
  rt::Randomize();
  std::vector<uint16_t> afterRandomize;
  for (int i = 0; i < 5; ++i) afterRandomize.push_back(rt::Random(1000));
  EXPECT_EQ(afterRandomize, fromStart);
}

TEST_F(Runtime, TheClockFollowsEmulatedTime) {
  rt::ClockTime before = rt::GetTime();
  pc::delay::Wait(50);
  rt::ClockTime after = rt::GetTime();
  EXPECT_EQ((after.hundredths + 100 - before.hundredths) % 100, 5);
  EXPECT_LT(after.hour, 24);
  EXPECT_LT(after.minute, 60);
  EXPECT_LT(after.second, 60);
}

TEST_F(Runtime, CommandLineArguments) {
  EXPECT_EQ(rt::ParamCount(), 0);
  pc::test::SetCommandLine({"-x", "word"});
  EXPECT_EQ(rt::ParamCount(), 2);
  EXPECT_EQ(rt::ParamStr(1), "-x");
  EXPECT_EQ(rt::ParamStr(2), "word");
  EXPECT_EQ(rt::ParamStr(3), "");
}

int hookRuns = 0;
void CountingHook() { ++hookRuns; }
void ChainingHook() {
  ++hookRuns;
  rt::SetExitProc(CountingHook);
}

TEST_F(Runtime, HaltAndRunErrorEndTheProgramWithTheirCodes) {
  EXPECT_EQ(EndCode([] { rt::Halt(3); }), 3);
  EXPECT_EQ(EndCode([] { rt::RunError(106); }), 106);
  EXPECT_EQ(EndCode([] { rt::Interrupt(); }), 255);
  try {
    rt::RunError(101);
  } catch (const pc::test::ProgramEnd& end) {
    EXPECT_TRUE(end.runtimeError);
  }
}

TEST_F(Runtime, TheTerminationHookRunsOnceAndAHookItInstallsRunsNext) {
  hookRuns = 0;
  rt::SetExitProc(ChainingHook);
  EXPECT_EQ(rt::GetExitProc(), &ChainingHook);
  pc::test::RunExitHook();
  EXPECT_EQ(hookRuns, 2);
  pc::test::RunExitHook();
  EXPECT_EQ(hookRuns, 2);
  EXPECT_EQ(rt::GetExitProc(), nullptr);
}

TEST_F(Runtime, GetMemGivesAZeroedBlock) {
  uint8_t* block = rt::GetMem(12000);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[0], 0);
  block[11999] = 1;
  EXPECT_EQ(block[11999], 1);
}

}  // namespace
