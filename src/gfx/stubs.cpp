// Placeholders until the graphics unit is written; each is removed as it is built.
#include "gfx/draw.h"
#include "gfx/graphics.h"

namespace gfx {
const std::array<int16_t, 360> CosTable{};
const std::array<int16_t, 360> SinTable{};
void PlotPixel(int16_t, int16_t, uint8_t) {}
void FillBox(int16_t, int16_t, int16_t, int16_t, uint8_t) {}
void ThickLine(int16_t, int16_t, int16_t, int16_t, uint8_t, uint8_t) {}
void PolarLine(int16_t, int16_t, int16_t, int16_t, uint8_t, uint8_t) {}
void StampBrush(uint16_t, uint8_t, uint8_t) {}
void WaitRetrace() {}
void RetraceDelay(uint16_t) {}
void EnterGraphics() {}
void LeaveGraphics() {}
int16_t DetectVga256() { return 0; }
uint8_t* pictureBuffer = nullptr;
void LoadHillPicture() {}
void DrawJumper(bool, uint8_t) {}
void CalibrateSpeed() {}
uint8_t TimeDrawingLoop() { return 0; }
}  // namespace gfx
