// SPDX-License-Identifier: GPL-2.0-or-later
// Wall time of the drawing routines a jump frame uses (box, lines, the figure drawn and erased)
// and of the calibration's drawing work, against the 14.3 ms a 70 Hz frame allows. Built by
// bench/gfx_bench.sh with the drawing unit and the figure, on a frame buffer of its own.
#include <chrono>
#include <cstdio>
#include <functional>

#include "gfx/draw.h"
#include "gfx/jumper.h"
#include "pc/vga.h"
#include "state/jump_state.h"

namespace pc::vga {
static uint8_t frame[kFrameBufferSize];
uint8_t* FrameBuffer() { return frame; }
uint8_t PortIn(uint16_t) { return kRetraceBit; }
void PortOut(uint16_t, uint8_t) {}
}  // namespace pc::vga

namespace jump {
JumpState state;
bool diagnosticsOn = false;
}  // namespace jump

namespace {

volatile uint8_t sink;

void Measure(const char* what, long repetitions, const std::function<void(long)>& work) {
  auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < repetitions; ++i) work(i);
  sink = pc::vga::FrameBuffer()[static_cast<size_t>(repetitions) % 64000];
  std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  std::printf("%-48s %10.3f us\n", what, spent.count() / static_cast<double>(repetitions));
}

void ErasedAndDrawn(uint8_t pose) {
  gfx::DrawJumper(false, pose);
  gfx::DrawJumper(true, pose);
}

}  // namespace

int main() {
  jump::state.pixelScale = 3;
  jump::state.posX = 20;
  jump::state.posY = 12;
  jump::state.bodyAngle = 12;
  jump::state.slopeAngle = 37;
  Measure("FillBox whole screen", 2000, [](long i) { gfx::FillBox(0, 0, 319, 199, i & 0xFF); });
  Measure("FillBox 65x9 prompt", 200000, [](long i) { gfx::FillBox(10, 10, 74, 18, i & 0xFF); });
  Measure("ThickLine 20x12, brush 1", 1000000,
          [](long i) { gfx::ThickLine(100, 100, 120, 112, 1, i & 0xFF); });
  Measure("ThickLine clipped at the right, brush 2", 1000000,
          [](long i) { gfx::ThickLine(300, 100, 340, 120, 2, i & 0xFF); });
  Measure("PolarLine length 10", 1000000,
          [](long i) { gfx::PolarLine(160, 100, 10, static_cast<int16_t>(i % 360), 1, 7); });
  Measure("DrawJumper erased and drawn, flight pose", 500000, [](long) { ErasedAndDrawn(0); });
  Measure("DrawJumper erased and drawn, run-out pose", 500000, [](long) { ErasedAndDrawn(1); });
  Measure("DrawJumper erased and drawn, crouch pose", 500000, [](long) { ErasedAndDrawn(2); });
  jump::state = {};
  Measure("Calibration drawing, 200 rounds", 2000, [](long) {
    for (int i = 1; i <= 200; ++i) {
      gfx::PolarLine(160, 100, 10, static_cast<int16_t>(i), 1, static_cast<uint8_t>(i));
      for (int pass = 0; pass < 2; ++pass) ErasedAndDrawn(0);
    }
  });
  Measure("RetraceDelay(20), status always set", 100000, [](long) { gfx::RetraceDelay(20); });
  std::printf("(one frame at 70 Hz: 14285.714 us)\n");
}
