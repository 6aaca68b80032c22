// SPDX-License-Identifier: GPL-2.0-or-later
// The VGA hardware as the game programs it directly: the 65,536-byte frame buffer of mode 13h,
// the colour table (DAC) through ports 3C8h/3C9h and the input status port 3DAh, whose bit 3 is
// set during the vertical retrace of the 70 Hz display.
#pragma once
#include <cstdint>

namespace pc::vga {

inline constexpr uint16_t kDacWriteIndex = 0x3C8;
inline constexpr uint16_t kDacData = 0x3C9;
inline constexpr uint16_t kInputStatus = 0x3DA;
inline constexpr uint8_t kRetraceBit = 8;
inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr uint32_t kFrameBufferSize = 65536;
inline constexpr uint32_t kVisibleBytes = 64000;
inline constexpr uint32_t kPaletteBytes = 768;  // 256 entries of red, green, blue

// Segment A000h: 65,536 bytes; byte y * 320 + x is the palette index of pixel (x, y).
// Callers index it with a 16-bit offset, so nothing ever lands outside it. The program fetches
// it for each drawing step and keeps it no longer: the display counts every fetch as a touch of
// video memory, which tells it when the program has finished drawing a frame.
uint8_t* FrameBuffer();

// Port output: 3C8h sets the DAC write index, 3C9h takes red, green, blue (6-bit values; the
// index advances after every third write). Other ports are ignored.
void PortOut(uint16_t port, uint8_t value);
// Port input: 3DAh returns the status with bit 3 set during vertical retrace. Every read costs
// a little display time; a read outside retrace may sleep until the next retrace begins.
uint8_t PortIn(uint16_t port);

// The colour table as the display shows it: 256 entries of red, green, blue, 0..63 each.
const uint8_t* Palette();

}  // namespace pc::vga
