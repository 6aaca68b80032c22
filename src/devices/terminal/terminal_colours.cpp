// SPDX-License-Identifier: GPL-2.0-or-later
// The nearest of the xterm 256 colours by a perceptual difference, and the colour escapes.
#include "devices/terminal/terminal_colours.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>
#include <vector>

#include "devices/screen_picture.h"

namespace devices::terminal {

namespace {

// CIELAB of an sRGB colour (D65 white).
struct Lab {
  double lightness, a, b;
};

// Undoes the sRGB curve, since the weights in ToLab hold only for linear light. Channels up to 10
// (10/255 = 0.039) take the straight piece, 11 and above the power.
double LinearLight(int channel) {
  const double v = channel / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double LabCurve(double t) {
  // Both branches meet at kEpsilon: the cube root and the straight line each give 24/116 there, so
  // nearly equal dark colours get no jump between them.
  constexpr double kEpsilon = 216.0 / 24389.0, kKappa = 24389.0 / 27.0;
  return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
}

Lab ToLab(uint32_t rgb) {
  const double r = LinearLight(Red(rgb)), g = LinearLight(Green(rgb)), b = LinearLight(Blue(rgb));
  // Dividing by the white point brings x, y and z to about 1 for white, which leaves greys with a
  // and b near 0; IsGrey colours therefore have almost no chroma. The weights for y already add up
  // to 1.
  const double x = LabCurve((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
  const double y = LabCurve(0.2126 * r + 0.7152 * g + 0.0722 * b);
  const double z = LabCurve((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
  return {116.0 * y - 16.0, 500.0 * (x - y), 200.0 * (y - z)};
}

double Chroma(const Lab& colour) { return std::hypot(colour.a, colour.b); }

// The square of the CIE94 difference (graphic arts weights) of `other` from `reference`.
double Cie94Squared(const Lab& reference, const Lab& other) {
  // Only the reference's chroma sets the scales, so swapping the arguments can change the result.
  // Nearest256 passes the wanted colour as reference for every candidate, which keeps the
  // distances comparable.
  const double chroma = Chroma(reference);
  const double dLightness = reference.lightness - other.lightness;
  const double dChroma = chroma - Chroma(other);
  const double da = reference.a - other.a, db = reference.b - other.b;
  // Hue difference is what the a/b distance leaves once chroma is taken out. For equal hues
  // rounding can push it just below zero, hence the floor.
  const double dHueSquared = std::max(0.0, da * da + db * db - dChroma * dChroma);
  const double chromaScale = 1.0 + 0.045 * chroma, hueScale = 1.0 + 0.015 * chroma;
  return dLightness * dLightness + dChroma * dChroma / (chromaScale * chromaScale) +
         dHueSquared / (hueScale * hueScale);
}

constexpr int kFirstFixedColour = 16, kFirstGrey = 232;
constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

uint32_t Rgb(int r, int g, int b) {
  return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

uint32_t Xterm256Colour(int index) {
  if (index >= kFirstGrey) {
    // The ramp runs from 8 at index 232 to 238 at index 255.
    const int level = 8 + 10 * (index - kFirstGrey);
    return Rgb(level, level, level);
  }
  // Red is the most significant base-6 digit: index 110 gives 94, digits 2, 3, 4, so the colour is
  // 135, 175, 215.
  const int cube = index - kFirstFixedColour;
  return Rgb(kCubeLevels[cube / 36], kCubeLevels[cube / 6 % 6], kCubeLevels[cube % 6]);
}

bool IsGrey(uint32_t rgb) { return Red(rgb) == Green(rgb) && Green(rgb) == Blue(rgb); }

// Below this chroma a colour reads as grey and may become one.
constexpr double kVisibleChroma = 10.0;

struct FixedColour {
  int index;
  // Also true for the cube's own diagonal, such as 16 (black) and 231 (white), not just for the
  // ramp.
  bool grey;
  Lab lab;
};

const std::vector<FixedColour>& FixedColours() {
  static const std::vector<FixedColour> colours = [] {
    std::vector<FixedColour> all;
    for (int index = kFirstFixedColour; index < 256; ++index) {
      const uint32_t rgb = Xterm256Colour(index);
      all.push_back({index, IsGrey(rgb), ToLab(rgb)});
    }
    return all;
  }();
  return colours;
}

// A picture has a few thousand colours, each looked up again on every frame.
int Nearest256Remembered(uint32_t rgb) {
  static std::unordered_map<uint32_t, int> remembered;
  if (const auto known = remembered.find(rgb); known != remembered.end()) return known->second;
  // Bounds the memory; the colours still in use are simply worked out again.
  if (remembered.size() >= 65536) remembered.clear();
  return remembered[rgb] = Nearest256(rgb);
}

}  // namespace

int Nearest256(uint32_t rgb) {
  const Lab colour = ToLab(rgb);
  const bool keepHue = Chroma(colour) >= kVisibleChroma;
  int best = kFirstFixedColour;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (const FixedColour& fixed : FixedColours()) {
    // Without this a dark colour could land on a grey of similar lightness, because the hue term
    // is small at low chroma.
    if (keepHue && fixed.grey) continue;
    const double distance = Cie94Squared(colour, fixed.lab);
    // Strictly less, so on a tie the lower index stays.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = fixed.index;
    }
  }
  return best;
}

int CursesColour(int pcColour, bool directColour) {
  // PC colour 4 is 1 on both kinds of terminal; colour 12 becomes 9, or its RGB value under direct
  // colour.
  if (pcColour < 8) return AnsiColour(pcColour);
  return directColour ? static_cast<int>(picture::kPcColours[pcColour & 15])
                      : AnsiColour(pcColour) + 8;
}

ColourDepth ChooseColourDepth(const char* colourTerm, bool terminfoTrueColour) {
  const std::string said = colourTerm != nullptr ? colourTerm : "";
  const bool trueColour = said == "truecolor" || said == "24bit" || terminfoTrueColour;
  return trueColour ? ColourDepth::TrueColour : ColourDepth::Colours256;
}

namespace {

std::string ColourCode(bool foreground, uint32_t rgb, ColourDepth depth) {
  // The longest code, "38;2;255;255;255", takes 16 characters and the terminator.
  char code[32];
  if (depth == ColourDepth::TrueColour) {
    std::snprintf(code, sizeof code, "%d;2;%d;%d;%d", foreground ? 38 : 48, Red(rgb), Green(rgb),
                  Blue(rgb));
  } else {
    std::snprintf(code, sizeof code, "%d;5;%d", foreground ? 38 : 48, Nearest256Remembered(rgb));
  }
  return code;
}

}  // namespace

std::string CellColours(uint32_t top, uint32_t bottom, ColourDepth depth) {
  // Red over black in true colour gives 38;2;255;0;0;48;2;0;0;0 between the escape's start and its
  // "m".
  return "\x1b[" + ColourCode(true, top, depth) + ";" + ColourCode(false, bottom, depth) + "m";
}

}  // namespace devices::terminal
