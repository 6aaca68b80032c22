// Each city's picture: colours, tower, hillside, skyline and spectators.
#include "scenes.h"

#include <algorithm>
#include <array>

namespace hillgen {
namespace {

using Paint = void (*)(Scene&);

uint8_t C(Scene& s, int r, int g, int b) {
  return s.canvas.Colour({uint8_t(r), uint8_t(g), uint8_t(b)});
}

// The rightmost column up to which the bottom rows from `top` lie below the snow body.
int CrowdEnd(const HillLayout& layout, int top) {
  int x = layout.EdgeX() + 1;
  while (x < kWidth - 1 && layout.SnowBottom(x + 1) < top - 1) ++x;
  return x;
}

void Spectators(Scene& s, int top, const std::vector<uint8_t>& coats, uint8_t face,
                uint8_t pole, const std::vector<uint8_t>& flag) {
  int end = CrowdEnd(s.layout, top) - 2;
  Crowd(2, end, top, coats, face, s.random, s.canvas);
  for (int x = end - 10; x > 20; x -= 60) Flag(x, top, 16, pole, flag, s.canvas);
}

void Helsinki(Scene& s) {
  auto& cv = s.canvas;
  Stars(60, C(s, 50, 50, 60), 120, s.random, cv);
  Moon(292, 80, 9, C(s, 60, 60, 52), C(s, 4, 4, 38), cv);
  PaintHillside(s.layout, C(s, 10, 16, 22), C(s, 4, 14, 8), 8, s.random, cv);
  int floor = SkyFloor(s.layout, cv, 250, 319);
  Building(250, floor - 30, 262, floor, C(s, 12, 14, 30), C(s, 60, 56, 30), 3, cv);
  cv.Disc(256, floor - 34, 5, C(s, 14, 40, 30));
  PaintInrunAndTower(s.layout, {C(s, 50, 50, 52), C(s, 30, 30, 34), C(s, 40, 40, 44), C(s, 58, 58, 60), TowerStyle::kConcrete}, cv);
  Spectators(s, 188, {C(s, 50, 10, 10), C(s, 10, 20, 50), 15}, C(s, 60, 48, 40), 7, {15, 9, 15});
}

void Generic(Scene& s) {
  auto& cv = s.canvas;
  PaintHillside(s.layout, C(s, 14, 12, 10), C(s, 6, 16, 6), 8, s.random, cv);
  PaintInrunAndTower(s.layout, {C(s, 50, 50, 52), C(s, 30, 30, 34), C(s, 36, 24, 14), C(s, 50, 36, 20), TowerStyle::kLattice}, cv);
  Spectators(s, 188, {C(s, 50, 10, 10), C(s, 10, 20, 50), 14}, C(s, 60, 48, 40), 7, {12, 15, 12});
}

constexpr std::array<Paint, 15> kPainters{Helsinki, Generic, Generic, Generic, Generic,
                                           Generic, Generic, Generic, Generic, Generic,
                                           Generic, Generic, Generic, Generic, Generic};

struct Slope {
  double drop, knollAngle, knollShare, transition, outrunRow;
};
constexpr std::array<Slope, 15> kSlopes{{
    {5, 16, 0.32, 40, 186}, {5, 16, 0.32, 80, 186}, {6, 14, 0.30, 40, 186},
    {5, 16, 0.32, 60, 186}, {5, 18, 0.34, 60, 186}, {4, 12, 0.28, 40, 186},
    {5, 16, 0.32, 80, 186}, {5, 16, 0.32, 60, 184}, {5, 16, 0.32, 60, 184},
    {4, 18, 0.34, 60, 184}, {6, 14, 0.30, 40, 186}, {5, 16, 0.32, 60, 186},
    {5, 16, 0.32, 80, 186}, {5, 15, 0.32, 60, 184}, {5, 16, 0.32, 60, 186},
}};

}  // namespace

ProfileStyle SlopeStyle(int hill) {
  const Slope& s = kSlopes[hill];
  ProfileStyle style;
  style.knollDrop = s.drop;
  style.knollAngle = s.knollAngle;
  style.knollShare = s.knollShare;
  style.transitionLength = s.transition;
  style.outrunRow = s.outrunRow;
  return style;
}

void PaintScenery(int hill, Scene& scene) { kPainters[hill](scene); }

}  // namespace hillgen
