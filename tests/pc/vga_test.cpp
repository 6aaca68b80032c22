// SPDX-License-Identifier: GPL-2.0-or-later
// The VGA: frame buffer and pixel read, the DAC's auto-increment, and the retrace timing of the
// 70 Hz display with the cost of a status read.
#include <gtest/gtest.h>

#include "pc/clock.h"
#include "pc/delay.h"
#include "pc/device.h"
#include "pc/graph.h"
#include "pc/keyboard.h"
#include "pc/speaker.h"
#include "pc/vga.h"
#include "support/in_process.h"

namespace {

namespace vga = pc::vga;
using pc::RetraceIndex;
using pc::RetraceStart;
using pc::test::EmulatedMicros;

class Vga : public in_process::FreshPc {};

uint8_t Status() { return vga::PortIn(vga::kInputStatus); }

// The drawing unit's two waits, as the frame loop uses them.
void WaitRetrace() {
  while (!(Status() & vga::kRetraceBit)) {
  }
}
void RetraceDelay(int count) {
  for (int i = 0; i < 14 * count; ++i) WaitRetrace();
}

TEST_F(Vga, TheFrameBufferIsTheWhole64KWindowAndPixelsReadBack) {
  uint8_t* frame = vga::FrameBuffer();
  frame[65535] = 9;
  frame[320] = 5;
  frame[199 * 320 + 319] = 7;
  EXPECT_EQ(frame[65535], 9);
  EXPECT_EQ(pc::graph::GetPixel(0, 1), 5);
  EXPECT_EQ(pc::graph::GetPixel(319, 199), 7);
  for (auto [x, y] : {std::pair{320, 0}, std::pair{-1, 0}, std::pair{0, 200}, std::pair{0, -1}})
    EXPECT_EQ(pc::graph::GetPixel(x, y), 0) << x << "," << y;
}

TEST_F(Vga, DacTakesSixBitTriplesAndAdvancesItsIndex) {
  vga::PortOut(vga::kDacWriteIndex, 254);
  for (uint8_t value : {10, 20, 30, 40, 50, 0xFF, 1, 2, 3}) vga::PortOut(vga::kDacData, value);
  const uint8_t* palette = vga::Palette();
  EXPECT_EQ(palette[254 * 3 + 0], 10);
  EXPECT_EQ(palette[254 * 3 + 2], 30);
  EXPECT_EQ(palette[255 * 3 + 1], 50);
  EXPECT_EQ(palette[255 * 3 + 2], 63);  // only six bits
  EXPECT_EQ(palette[0], 1);             // the index wrapped to 0
  EXPECT_EQ(palette[2], 3);
  vga::PortOut(vga::kDacData, 44);
  vga::PortOut(vga::kDacWriteIndex, 7);  // a new index starts a new triple
  vga::PortOut(vga::kDacData, 11);
  EXPECT_EQ(palette[3], 44);
  EXPECT_EQ(palette[7 * 3], 11);
}

TEST_F(Vga, AReadOutsideRetraceSleepsToTheNextRetraceAndReturnsTheBitSet) {
  EXPECT_EQ(EmulatedMicros(), 0);
  EXPECT_TRUE(Status() & vga::kRetraceBit);
  EXPECT_EQ(EmulatedMicros(), RetraceStart(1) + 1);
  EXPECT_TRUE(Status() & vga::kRetraceBit);
  EXPECT_EQ(EmulatedMicros(), RetraceStart(1) + 2);
}

TEST_F(Vga, OneRetraceHolds282StatusReadsOfAMicrosecondEach) {
  Status();
  int reads = 1;
  while (RetraceIndex(EmulatedMicros()) == 1) {
    Status();
    ++reads;
  }
  // The read that found the bit clear was the first of retrace 2.
  EXPECT_EQ(reads - 1, 282);
  EXPECT_EQ(EmulatedMicros(), RetraceStart(2) + 1);
}

TEST_F(Vga, WaitRetraceDuringARetraceReturnsAtOnce) {
  WaitRetrace();
  int64_t before = EmulatedMicros();
  WaitRetrace();
  EXPECT_EQ(EmulatedMicros(), before + 1);
}

TEST_F(Vga, RetraceDelay20AndTheTwoWaitsMakeOneFramePerRetrace) {
  WaitRetrace();
  for (int64_t frame = 0; frame < 2000; ++frame) {
    int64_t retrace = RetraceIndex(EmulatedMicros());
    RetraceDelay(20);
    WaitRetrace();
    WaitRetrace();
    ASSERT_EQ(RetraceIndex(EmulatedMicros()), retrace + 1) << "frame " << frame;
  }
}

TEST_F(Vga, ASmallerDelayRunsSeveralFramesPerRetrace) {
  WaitRetrace();
  int64_t start = RetraceIndex(EmulatedMicros());
  for (int frame = 0; frame < 100; ++frame) {
    RetraceDelay(5);
    WaitRetrace();
    WaitRetrace();
  }
  // 72 reads a frame: three frames and a bit fit in the 282 reads of one retrace.
  EXPECT_LT(RetraceIndex(EmulatedMicros()) - start, 40);
}

TEST_F(Vga, WaitLetsExactlyThatTimePass) {
  pc::delay::Wait(15);
  EXPECT_EQ(EmulatedMicros(), 15000);
  pc::delay::Wait(0);
  pc::delay::Wait(-3);
  EXPECT_EQ(EmulatedMicros(), 15000);
}

TEST_F(Vga, TonesAreLoggedWithTheirEmulatedLength) {
  namespace keyboard = pc::keyboard;
  pc::speaker::ToneOn(2000);
  pc::delay::Wait(15);
  pc::speaker::ToneOff();
  pc::speaker::ToneOff();  // silence stays silence
  pc::speaker::ToneOn(440);
  pc::delay::Wait(100);
  pc::speaker::ToneOn(880);  // a new tone ends the old one
  pc::delay::Wait(7);
  pc::speaker::ToneOff();
  EXPECT_EQ(pc::test::Tones(), (std::vector<std::string>{"tone 2000 Hz 15 ms", "tone 440 Hz 100 ms",
                                                         "tone 880 Hz 7 ms"}));
}

}  // namespace
