// The retrace waits on the emulated 70 Hz display: a wait inside a retrace returns at once, a
// delay polls 14 times per count without waiting for the bit to clear, and always ends inside
// a retrace interval.
#include <gtest/gtest.h>

#include "gfx/draw.h"
#include "pc/clock.h"
#include "pc/device.h"
#include "testing/test_hooks.h"

namespace {

using pc::test::EmulatedMicros;

bool InRetrace(long long t) {
  long long k = t * pc::kFramesPerSecond / 1000000;
  return k > 0 && t - pc::RetraceStart(k) < pc::kRetraceMicros;
}

class Retrace : public testing::Test {
 protected:
  void SetUp() override {
    pc::test::ResetMachine();
    gfx::WaitRetrace();  // now at the start of the first retrace
    start_ = EmulatedMicros();
    gfx::WaitRetrace();
    readCost_ = EmulatedMicros() - start_;
    start_ = EmulatedMicros();
  }
  long long start_ = 0, readCost_ = 0;
};

TEST_F(Retrace, TheFirstWaitEndsWhenTheRetraceBegins) {
  pc::test::ResetMachine();
  gfx::WaitRetrace();
  EXPECT_GE(EmulatedMicros(), pc::RetraceStart(1));
  EXPECT_TRUE(InRetrace(EmulatedMicros()));
}

TEST_F(Retrace, AWaitDuringTheRetraceReturnsAfterOneRead) {
  EXPECT_GT(readCost_, 0);
  EXPECT_LT(start_, pc::RetraceStart(1) + pc::kRetraceMicros);
}

TEST_F(Retrace, ADelayOfOnePolls14Times) {
  gfx::RetraceDelay(1);
  EXPECT_EQ(EmulatedMicros() - start_, 14 * readCost_);
}

TEST_F(Retrace, ALongDelayRunsOnIntoTheNextRetraceAndEndsInsideIt) {
  // More polls than one retrace interval holds: the rest wait for the next interval.
  auto count = static_cast<uint16_t>(pc::kRetraceMicros / (14 * readCost_) + 1);
  gfx::RetraceDelay(count);
  long long end = EmulatedMicros();
  EXPECT_GE(end, pc::RetraceStart(2));
  EXPECT_LT(end, pc::RetraceStart(3));
  EXPECT_TRUE(InRetrace(end - readCost_)) << "the last poll saw the bit set";
}

}  // namespace
