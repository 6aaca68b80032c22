// SPDX-License-Identifier: GPL-2.0-or-later
// The slope shape of each hill, and the dispatch to each city's scenery.
#include "scenes.h"

#include <array>

namespace hillgen {
namespace {

// Matches a hill number to a slope shape and a city painter through two parallel tables, so entry
// n of one belongs to entry n of the other and both must change together. Callers must keep to
// hill numbers 0 to 14. PaintScenery shades the snow first and then calls the painter, which draws
// on the scene's canvas and takes numbers from its shared random generator. PaintStand and
// NightSky are steps that painters reuse.
struct Slope {
  double drop, knollAngle, knollShare, transition, outrunRow;
};
constexpr std::array<Slope, 15> kSlopes{{
    {5, 16, 0.32, 40, 186},
    {5, 16, 0.32, 80, 186},
    {6, 14, 0.30, 40, 186},
    {5, 16, 0.32, 60, 186},
    {5, 18, 0.34, 60, 186},
    {4, 12, 0.28, 40, 186},
    {5, 16, 0.32, 80, 186},
    {5, 16, 0.32, 60, 184},
    {5, 16, 0.32, 60, 184},
    {4, 18, 0.34, 60, 184},
    {6, 14, 0.30, 40, 186},
    {5, 16, 0.32, 60, 186},
    {5, 16, 0.32, 80, 186},
    {5, 15, 0.32, 60, 184},
    {5, 16, 0.32, 60, 186},
}};

using Painter = void (*)(Scene&);
constexpr std::array<Painter, 15> kPainters{
    PaintHelsinki, PaintFrankfurt, PaintMonaco,  PaintCasablanca, PaintNairobi,
    PaintCapeTown, PaintSaoPaolo,  PaintCaracas, PaintKingston,   PaintSeattle,
    PaintTokio,    PaintBangkok,   PaintSydney,  PaintTelAviv,    PaintMoscow};

}  // namespace

void PaintStand(Scene& s, const Stand& stand) {
  Spectators(s.layout, stand.left, stand.top, stand.coats, stand.face, stand.pole, stand.flag,
             stand.flagColours, s.random, s.canvas);
  // The two ranks of spectators take 8 rows, so with top at 188 the boards start at row 196.
  int boardsTop = stand.top + 8;
  if (!stand.boards.empty())
    Boards(0, GroundEnd(s.layout, boardsTop), boardsTop, stand.boards, stand.letters, s.random,
           s.canvas);
}

void NightSky(Scene& s, int stars, uint8_t starColour, int moonX, int moonY, int radius,
              uint8_t moon) {
  Stars(stars, starColour, 160, s.random, s.canvas);
  // With no free spot the search gives back (moonX, moonY), so a moon is painted either way.
  auto spot = FindSkySpot(s.canvas, moonX, moonY, radius);
  Moon(spot[0], spot[1], radius, moon, kSky, s.canvas);
}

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

void PaintScenery(int hill, Scene& scene) {
  // The snow's shaded underside takes a little of the sky's colour.
  Rgb6 snow = scene.canvas.Palette()[kSnow], sky = scene.canvas.Palette()[kSky];
  // Six parts of snow and four of sky add up to ten times their average, so times 8 over 100
  // leaves 80 percent of it: snow 60 and sky 10 give 400 * 8 / 100 = 32.
  auto mix = [](int a, int b) { return (a * 6 + b * 4) * 8 / 100; };
  ShadeSnow(scene.layout, scene.Colour(mix(snow.r, sky.r), mix(snow.g, sky.g), mix(snow.b, sky.b)),
            scene.canvas);
  kPainters[hill](scene);
}

}  // namespace hillgen
