// SPDX-License-Identifier: GPL-2.0-or-later
// Shapes the landing hill by integrating a slope that bends smoothly from the knoll into the
// steep part and from there into the out-run, then solving two unknowns by bisection.
#include "profile.h"

#include <algorithm>
#include <cmath>

namespace hillgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

double Smooth(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

double TanDegrees(double degrees) { return std::tan(degrees * kPi / 180); }

struct Shape {
  double startX, startY, knollEnd, steep, transitionStart, transitionLength;
  double knollSlope, outrunSlope;

  double SlopeAt(double x) const {
    if (x < knollEnd)
      return knollSlope + (steep - knollSlope) * Smooth((x - startX) / (knollEnd - startX));
    double t = (x - transitionStart) / transitionLength;
    return steep + (outrunSlope - steep) * Smooth(t);
  }
  // The surface depth at x, integrated in half-column steps from the knoll.
  double DepthAt(double x) const {
    double y = startY;
    for (double u = startX; u < x; u += 0.5) y += 0.5 * SlopeAt(u + 0.25);
    return y;
  }
};

template <typename F>
double Bisect(double low, double high, F tooHigh) {
  for (int i = 0; i < 60; ++i) {
    double mid = (low + high) / 2;
    (tooHigh(mid) ? high : low) = mid;
  }
  return (low + high) / 2;
}

// For a given start of the transition, the steep slope that puts the surface on the K-point.
double SolveSteep(Shape shape, KPoint k) {
  return Bisect(0.1, 4.0, [&](double steep) {
    shape.steep = steep;
    return shape.DepthAt(k.x) > k.y;
  });
}

}  // namespace

int Profile::Row(int x) const { return static_cast<int>(std::lround(depth[x])); }

KPoint KLineMiddle(const HillParams& hill) {
  // The line is stamped with a 2x2 brush, so its pixels reach one further right and down.
  return {(hill.kx1 + hill.kx2 + 1) / 2.0, (hill.ky1 + hill.ky2 + 1) / 2.0};
}

Profile ShapeProfile(const HillParams& hill, const ProfileStyle& style) {
  KPoint k = KLineMiddle(hill);
  Shape shape{};
  shape.startX = hill.EdgeX() + 1;
  shape.startY = hill.FootRow() + 1 + style.knollDrop;
  shape.knollEnd = shape.startX + style.knollShare * (k.x - shape.startX);
  shape.transitionLength = style.transitionLength;
  shape.knollSlope = TanDegrees(style.knollAngle);
  shape.outrunSlope = TanDegrees(style.outrunAngle);

  auto outrunRowFor = [&](double transitionStart) {
    Shape trial = shape;
    trial.transitionStart = transitionStart;
    trial.steep = SolveSteep(trial, k);
    return trial.DepthAt(transitionStart + trial.transitionLength);
  };
  double latest = 319 - style.transitionLength;
  shape.transitionStart = Bisect(
      shape.knollEnd, latest, [&](double start) { return outrunRowFor(start) > style.outrunRow; });
  shape.steep = SolveSteep(shape, k);

  Profile profile;
  profile.firstColumn = hill.EdgeX() + 1;
  profile.steepSlope = shape.steep;
  // The out-run levels off where the snow under it can still catch the deepest landing.
  for (int x = profile.firstColumn; x < 320; ++x)
    profile.depth[x] = std::min(shape.DepthAt(x), style.lowestRow);
  return profile;
}

}  // namespace hillgen
