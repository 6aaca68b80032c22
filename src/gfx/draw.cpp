// SPDX-License-Identifier: GPL-2.0-or-later
// The mode-13h drawing routines: pixels, boxes, brush-stamped lines and the retrace waits.
// Every screen offset is a 16-bit value, so whatever the coordinates, writes stay in the window.
#include "gfx/draw.h"

#include <cstdlib>
#include <cstring>
#include <numbers>
#include <utility>

#include "pc/vga.h"

namespace gfx {

namespace {

namespace vga = pc::vga;

constexpr int kWidth = vga::kScreenWidth;
constexpr int kHeight = vga::kScreenHeight;
constexpr uint16_t kRowStep = kWidth;

// --- The trigonometric tables, worked out by the compiler ------------------------------------

// Taylor series; the argument never exceeds 90 degrees, where 30 terms are exact to the last bit.
constexpr double SeriesSin(double x) {
  double term = x, sum = x;
  for (int n = 1; n < 30; ++n) {
    term *= -x * x / ((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}

constexpr double SeriesCos(double x) {
  double term = 1, sum = 1;
  for (int n = 1; n < 30; ++n) {
    term *= -x * x / ((2 * n - 1) * (2 * n));
    sum += term;
  }
  return sum;
}

constexpr int16_t ScaledRound(double v) {
  double scaled = v * 10000;
  return static_cast<int16_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
}

// The quadrant is taken off exactly, so 90, 180 and 270 degrees give exact zeros and units.
constexpr int16_t TableCos(int degrees) {
  double r = (degrees % 90) * std::numbers::pi / 180;
  switch (degrees / 90) {
    case 0: return ScaledRound(SeriesCos(r));
    case 1: return ScaledRound(-SeriesSin(r));
    case 2: return ScaledRound(-SeriesCos(r));
    default: return ScaledRound(SeriesSin(r));
  }
}

constexpr int16_t TableSin(int degrees) { return TableCos((degrees + 270) % 360); }

template <int16_t (*Entry)(int)>
constexpr std::array<int16_t, 360> MakeTable() {
  std::array<int16_t, 360> table{};
  for (int d = 0; d < 360; ++d) table[d] = Entry(d);
  return table;
}

// --- Offsets ----------------------------------------------------------------------------------

uint16_t ScreenOffset(int16_t x, int16_t y) {
  return static_cast<uint16_t>(static_cast<uint16_t>(y) * kRowStep + static_cast<uint16_t>(x));
}

// Fills count bytes from offset, wrapping round the end of the window.
void FillRun(uint16_t offset, uint32_t count, uint8_t colour) {
  uint8_t* frame = vga::FrameBuffer();
  uint32_t first = vga::kFrameBufferSize - offset;
  if (count <= first) {
    std::memset(frame + offset, colour, count);
    return;
  }
  std::memset(frame + offset, colour, first);
  for (count -= first; count > 0; count -= first) {
    first = count < vga::kFrameBufferSize ? count : vga::kFrameBufferSize;
    std::memset(frame, colour, first);
  }
}

// --- Line clipping ----------------------------------------------------------------------------

struct Segment {
  int16_t xL, yL, xR, yR;
};

uint16_t Unsigned(int value) { return static_cast<uint16_t>(value); }

// (a * b) div c on unsigned 16-bit values, as the clip has always computed it. The product is
// formed unsigned: two 16-bit factors promoted to int could overflow it.
uint16_t ScaledStep(uint16_t a, uint16_t b, uint16_t c) {
  return static_cast<uint16_t>(static_cast<uint16_t>(uint32_t{a} * b) / c);
}

bool Rejected(const Segment& s) {
  return (s.xL >= kWidth && s.xR >= kWidth) || (s.yL >= kHeight && s.yR >= kHeight) ||
         (s.xL <= 0 && s.xR <= 0) || (s.yL <= 0 && s.yR <= 0);
}

void ClipRight(Segment& s) {
  if (s.xR < kWidth) return;
  uint16_t q = ScaledStep(Unsigned(kWidth - 1 - s.xL), Unsigned(std::abs(s.yL - s.yR)),
                          Unsigned(s.xR - s.xL));
  s.yR = static_cast<int16_t>(s.yL >= s.yR ? s.yL - q : s.yL + q);
  s.xR = kWidth - 1;
}

// False when the right clip has left the whole line below the visible rows: nothing to draw.
bool ClipBottom(Segment& s) {
  if (s.yL < kHeight && s.yR < kHeight) return true;
  if (s.yL >= kHeight && s.yR >= kHeight) return false;
  uint16_t width = Unsigned(s.xR - s.xL);
  if (s.yL <= s.yR) {
    s.xR = static_cast<int16_t>(
        s.xL + ScaledStep(width, Unsigned(kHeight - 1 - s.yL), Unsigned(s.yR - s.yL)));
    s.yR = kHeight - 1;
  } else {
    s.xL = static_cast<int16_t>(
        s.xR - ScaledStep(width, Unsigned(kHeight - 1 - s.yR), Unsigned(s.yL - s.yR)));
    s.yL = kHeight - 1;
  }
  return true;
}

// --- The line walk ----------------------------------------------------------------------------

// Stamps along the major axis, stepping the minor one when the error term allows (ties step).
void WalkLine(uint16_t offset, uint16_t majorStep, uint16_t minorStep, int32_t major, int32_t minor,
              uint8_t size, uint8_t colour) {
  int32_t error = 2 * minor - major;
  for (int32_t i = 0; i <= major; ++i) {
    StampBrush(offset, size, colour);
    offset = static_cast<uint16_t>(offset + majorStep);
    if (error >= 0) {
      offset = static_cast<uint16_t>(offset + minorStep);
      error += 2 * (minor - major);
    } else {
      error += 2 * minor;
    }
  }
}

void DrawSegment(const Segment& s, uint8_t size, uint8_t colour) {
  uint16_t offset = ScreenOffset(s.xL, s.yL);
  int32_t dx = static_cast<uint16_t>(s.xR - s.xL);
  int32_t dy = static_cast<int32_t>(s.yR) - s.yL;
  uint16_t rowStep = kRowStep;
  if (dy < 0) {
    rowStep = static_cast<uint16_t>(-kRowStep);
    dy = -dy;
  }
  // A straight line is the walk with no minor steps at all.
  if (dx == 0) {
    WalkLine(offset, rowStep, 0, dy, 0, size, colour);
  } else if (dy == 0) {
    WalkLine(offset, 1, 0, dx, 0, size, colour);
  } else if (dx > dy) {
    WalkLine(offset, 1, rowStep, dx, dy, size, colour);
  } else {
    WalkLine(offset, rowStep, 1, dy, dx, size, colour);
  }
}

}  // namespace

constexpr std::array<int16_t, 360> CosTable = MakeTable<TableCos>();
constexpr std::array<int16_t, 360> SinTable = MakeTable<TableSin>();

static_assert(CosTable[0] == 10000 && CosTable[90] == 0 && CosTable[45] == 7071);
static_assert(SinTable[270] == -10000 && SinTable[30] == 5000 && SinTable[180] == 0);

void PlotPixel(int16_t x, int16_t y, uint8_t colour) {
  vga::FrameBuffer()[ScreenOffset(x, y)] = colour;
}

void FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  uint16_t rowStart = ScreenOffset(x1, y1);
  if (x2 >= kWidth) x2 = kWidth - 1;
  if (y2 >= kHeight) y2 = kHeight - 1;
  // A near corner beyond the clamped far corner leaves nothing to fill.
  int32_t width = x2 - x1 + 1;
  int32_t rows = y2 - y1 + 1;
  for (int32_t row = 0; row < rows && width > 0; ++row) {
    FillRun(rowStart, static_cast<uint32_t>(width), colour);
    rowStart = static_cast<uint16_t>(rowStart + kRowStep);
  }
}

void StampBrush(uint16_t offset, uint8_t size, uint8_t colour) {
  for (int row = 0; row < size; ++row) {
    FillRun(offset, size, colour);
    offset = static_cast<uint16_t>(offset + kRowStep);
  }
}

void ThickLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t size, uint8_t colour) {
  Segment s = x2 < x1 ? Segment{x2, y2, x1, y1} : Segment{x1, y1, x2, y2};
  if (Rejected(s)) return;
  ClipRight(s);
  if (!ClipBottom(s)) return;
  DrawSegment(s, size, colour);
}

void PolarLine(int16_t x, int16_t y, int16_t length, int16_t angle, uint8_t size, uint8_t colour) {
  // A negative angle is turned the same way round as a large one, never used as an index.
  int degrees = angle % 360;
  if (degrees < 0) degrees += 360;
  auto xe = static_cast<int16_t>(x + int32_t{CosTable[degrees]} * length / 10000);
  auto ye = static_cast<int16_t>(y + int32_t{SinTable[degrees]} * length / 10000);
  ThickLine(x, y, xe, ye, size, colour);
}

void WaitRetrace() {
  while ((vga::PortIn(vga::kInputStatus) & vga::kRetraceBit) == 0) {
  }
}

void RetraceDelay(uint16_t count) {
  for (uint32_t i = 0; i < 14u * count; ++i) WaitRetrace();
}

}  // namespace gfx
