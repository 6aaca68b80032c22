// SPDX-License-Identifier: GPL-2.0-or-later
// The jumper figure: a handful of one-pixel lines worked out afresh from the jump state, drawn
// in its colours or erased by drawing the very same lines in the sky's palette index 0.
#include "gfx/jumper.h"

#include <array>
#include <cmath>
#include <numbers>

#include "gfx/draw.h"
#include "pc/real_math.h"
#include "state/jump_state.h"

namespace gfx {

namespace {

constexpr uint8_t kBodyColour = 15;
constexpr uint8_t kLegColour = 2;
constexpr uint8_t kSkiColour = 10;
constexpr uint8_t kErased = 0;

// Nearest integer, halves away from zero, kept in 16 bits like every screen coordinate.
int16_t Round16(double v) {
  double r = std::round(v);
  if (!(r > -2147483648.0 && r < 2147483648.0)) return 0;
  return static_cast<int16_t>(static_cast<int32_t>(r));
}

struct Colours {
  uint8_t body, leg, ski;
};

struct HipPoint {
  int16_t x, y;
};

HipPoint Hip() {
  const jump::JumpState& s = jump::state;
  return {static_cast<int16_t>(s.edgeOffsetX + Round16(s.pixelScale * s.posX) + 40),
          static_cast<int16_t>(Round16(s.pixelScale * s.posY) + 25 - s.edgeOffsetY)};
}

int16_t Plus(int16_t a, int b) { return static_cast<int16_t>(a + b); }

void Line(HipPoint h, int x1, int y1, int x2, int y2, uint8_t colour) {
  ThickLine(Plus(h.x, x1), Plus(h.y, y1), Plus(h.x, x2), Plus(h.y, y2), 1, colour);
}

void Polar(HipPoint h, int x, int y, int16_t length, int16_t angle, uint8_t colour) {
  PolarLine(Plus(h.x, x), Plus(h.y, y), length, angle, 1, colour);
}

// Skis flat under the feet, from X - 6 to X + 8.
void FlatSkis(HipPoint h, uint8_t colour) { Polar(h, -6, 2, 14, 0, colour); }

int16_t BodyDirection() { return Round16(358.5 - jump::state.bodyAngle); }

void DrawFlightPose(HipPoint h, Colours c) {
  Polar(h, 0, 0, 9, BodyDirection(), c.body);
  Line(h, -1, 0, 0, 1, c.leg);
  FlatSkis(h, c.ski);
}

void DrawRunOutPose(HipPoint h, Colours c) {
  double s = jump::state.slopeAngle;
  int16_t slope = Round16(s);
  int16_t pullBack = Round16(5 * pc::runtime::Sin(std::numbers::pi * s / 180));
  Polar(h, 0, 1, 9, BodyDirection(), c.body);
  Polar(h, 0, 1, 2, slope, c.leg);
  Polar(h, -pullBack, 2, 6, Round16(180 + s), c.ski);
  Polar(h, -pullBack, 2, 8, slope, c.ski);
}

// The crouched body, straightening in steps as the body angle (in tenths of a degree) grows.
struct Stroke {
  int8_t x1, y1, x2, y2;
};
struct CrouchRow {
  int16_t upTo;  // the row holds angles from the previous row's bound + 1 up to this one
  uint8_t strokeCount;
  std::array<Stroke, 4> strokes;
};
constexpr std::array<CrouchRow, 5> kCrouchRows{{
    {0, 2, {{{0, 0, 0, 0}, {-3, -1, 3, -1}}}},
    {50, 3, {{{0, 0, 0, 0}, {0, -1, 2, -1}, {-3, -2, 3, -2}}}},
    {100, 3, {{{0, 0, 1, -1}, {-1, -2, 4, -2}, {3, -3, 5, -3}}}},
    {150, 4, {{{0, 0, 1, 0}, {2, -1, 2, -1}, {1, -2, 5, -2}, {5, -3, 7, -3}}}},
    {300, 4, {{{0, 0, 1, 0}, {2, -1, 4, -1}, {3, -2, 6, -2}, {6, -3, 8, -3}}}},
}};

void DrawCrouchBody(HipPoint h, uint8_t colour) {
  int16_t tenths = Round16(10 * jump::state.bodyAngle);
  if (tenths < 0) return;
  for (const CrouchRow& row : kCrouchRows) {
    if (tenths > row.upTo) continue;
    for (int i = 0; i < row.strokeCount; ++i) {
      const Stroke& k = row.strokes[i];
      Line(h, k.x1, k.y1, k.x2, k.y2, colour);
    }
    return;
  }
}

void DrawCrouchPose(HipPoint h, Colours c) {
  DrawCrouchBody(h, c.body);
  Line(h, -1, 1, 1, 1, c.leg);
  FlatSkis(h, c.ski);
}

}  // namespace

void DrawJumper(bool visible, uint8_t pose) {
  Colours colours =
      visible ? Colours{kBodyColour, kLegColour, kSkiColour} : Colours{kErased, kErased, kErased};
  HipPoint hip = Hip();
  switch (pose) {
    case kRunOutPose: DrawRunOutPose(hip, colours); break;
    case kCrouchPose: DrawCrouchPose(hip, colours); break;
    default: DrawFlightPose(hip, colours); break;
  }
}

}  // namespace gfx
