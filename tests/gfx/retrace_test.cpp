// SPDX-License-Identifier: GPL-2.0-or-later
// The retrace waits on the emulated 70 Hz display: a wait inside a retrace returns at once, a
// delay polls 14 times per count without waiting for the bit to clear, and always ends inside
// a retrace interval. The picture of each retrace is the one the program has finished drawing.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/draw.h"
#include "gfx/graphics_mode.h"
#include "pc/clock.h"
#include "pc/delay.h"
#include "pc/device.h"
#include "support/in_process.h"
#include "testing/test_hooks.h"

namespace {

using in_process::WriteDriver;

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

// On the graphics screen, the pixel at (0, 0) of every frame the display shows, and when.
class ShownPicture : public in_process::InScratch {
 protected:
  void SetUp() override {
    in_process::InScratch::SetUp();
    WriteDriver(Scratch());
    gfx::EnterGraphics();
    pc::test::WatchShownFrames([this](const pc::DisplayState& display) {
      shown_.push_back({display.frameBuffer[0], EmulatedMicros()});
    });
  }
  void TearDown() override {
    pc::test::WatchShownFrames(nullptr);
    in_process::InScratch::TearDown();
  }
  struct Shown {
    uint8_t pixel;
    long long at;
  };
  std::vector<Shown> shown_;
};

// The jump draws its figure just after a retrace wait: when that wait is the one that met the
// retrace, the figure is on the screen for the whole of that retrace's picture.
TEST_F(ShownPicture, WhatTheProgramDrawsJustAfterTheRetraceBeganIsShownInIt) {
  gfx::PlotPixel(0, 0, 1);  // erased
  gfx::WaitRetrace();       // outside the retrace: sleeps until it begins
  gfx::PlotPixel(0, 0, 9);  // drawn again
  gfx::RetraceDelay(1);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].pixel, 9);
  EXPECT_TRUE(InRetrace(shown_[0].at));
}

// Drawing between every two reads, the program never idles in the retrace: its picture is
// taken as the retrace ends, showing the last thing drawn inside it.
TEST_F(ShownPicture, AProgramThatDrawsThroughTheRetraceIsShownAsTheRetraceEnds) {
  uint8_t colour = 1;
  gfx::PlotPixel(0, 0, colour);
  gfx::WaitRetrace();
  while (shown_.empty()) {
    gfx::PlotPixel(0, 0, ++colour);
    gfx::WaitRetrace();
  }
  EXPECT_EQ(shown_[0].at, pc::RetraceStart(1) + pc::kRetraceMicros);
  EXPECT_EQ(shown_[0].pixel, colour);
}

// Asleep in a delay the program waits for no retrace: each one is shown as it begins, one
// picture per retrace.
TEST_F(ShownPicture, EachRetraceADelayPassesIsShownAsItBegins) {
  gfx::PlotPixel(0, 0, 4);
  pc::delay::Wait(100);
  ASSERT_EQ(shown_.size(), 7u);
  for (size_t k = 0; k < shown_.size(); ++k) {
    EXPECT_EQ(shown_[k].at, pc::RetraceStart(static_cast<long long>(k) + 1));
    EXPECT_EQ(shown_[k].pixel, 4);
  }
}

}  // namespace
