// SPDX-License-Identifier: GPL-2.0-or-later
// The game's own mode-13h drawing routines, writing palette indices straight into the frame
// buffer, and the two waits on the vertical retrace that pace the animation.
#pragma once
#include <array>
#include <cstdint>

namespace gfx {

extern const std::array<int16_t, 360> CosTable;  // cos(d degrees) * 10000, rounded
extern const std::array<int16_t, 360> SinTable;

void PlotPixel(int16_t x, int16_t y, uint8_t colour);
void FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
void ThickLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t size, uint8_t colour);
void PolarLine(int16_t x, int16_t y, int16_t length, int16_t angle, uint8_t size, uint8_t colour);
void StampBrush(uint16_t offset, uint8_t size, uint8_t colour);
void WaitRetrace();
void RetraceDelay(uint16_t count);

}  // namespace gfx
