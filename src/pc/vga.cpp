// SPDX-License-Identifier: GPL-2.0-or-later
// The VGA's frame buffer, its colour table written through the DAC ports, and the input status
// port whose retrace bit follows the emulated 70 Hz display.
#include "pc/vga.h"

#include "pc/private/emulated_clock.h"
#include "pc/private/machine_state.h"

namespace pc::vga {

namespace {

constexpr uint8_t kDisplayDisabledBit = 1;  // also set during retrace on a real VGA
constexpr int64_t kStatusReadMicros = 1;

void WriteDac(uint8_t value) {
  detail::clock::VideoTouched();
  detail::Machine& machine = detail::TheMachine();
  machine.palette[machine.dacIndex * 3 + machine.dacComponent] = value & 0x3F;
  if (++machine.dacComponent == 3) {
    machine.dacComponent = 0;
    machine.dacIndex = (machine.dacIndex + 1) & 0xFF;
  }
}

// A read samples the bit, then costs its microsecond. Outside retrace it sleeps until the next
// retrace begins and samples there, so it always returns with the bit set.
uint8_t ReadInputStatus() {
  namespace clock = detail::clock;
  clock::Tick();
  if (!clock::InRetrace(clock::Now())) clock::SleepUntilRetrace();
  clock::StatusSampled();
  clock::Spend(kStatusReadMicros);
  return kRetraceBit | kDisplayDisabledBit;
}

}  // namespace

// Every write goes through the pointer handed out here; the display counts each hand-out as a
// touch of video memory.
uint8_t* FrameBuffer() {
  detail::clock::VideoTouched();
  return detail::TheMachine().frameBuffer.data();
}

void PortOut(uint16_t port, uint8_t value) {
  detail::Machine& machine = detail::TheMachine();
  if (port == kDacWriteIndex) {
    machine.dacIndex = value;
    machine.dacComponent = 0;
  } else if (port == kDacData) {
    WriteDac(value);
  }
}

uint8_t PortIn(uint16_t port) {
  if (port == kInputStatus) return ReadInputStatus();
  return 0xFF;
}

const uint8_t* Palette() { return detail::TheMachine().palette.data(); }

}  // namespace pc::vga
