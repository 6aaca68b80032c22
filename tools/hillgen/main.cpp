// hillgen: paints the fifteen hill pictures and writes them as hill00.pcx .. hill14.pcx into the
// directory given on the command line. The same program always writes the same bytes.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "canvas.h"
#include "layout.h"
#include "pcx.h"
#include "scenes.h"

namespace {

constexpr size_t kMaxFileSize = 12000;  // the game's picture buffer

std::vector<uint8_t> PaintHill(int index) {
  using namespace hillgen;
  const HillParams& hill = kHills[index];
  HillLayout layout = MakeLayout(hill, SlopeStyle(index));
  Canvas canvas(hill.sky);
  KeepFlightSpaceClear(layout, canvas);
  PaintSlope(layout, canvas);
  Scene scene{layout, canvas, Random(static_cast<uint32_t>(index + 1))};
  PaintScenery(index, scene);
  std::printf("hill%02d %-10s  steep %4.1f deg  snow %2d rows  clipped %5zu px", index, hill.city,
              std::atan(layout.profile.steepSlope) * 57.29578, layout.snowDepth,
              canvas.ClippedPixels());
  return EncodePcx(canvas.Pixels(), canvas.Palette());
}

}  // namespace

int main(int argc, char** argv) {
  std::string directory = argc > 1 ? argv[1] : ".";
  bool allFit = true;
  for (int index = 0; index < 15; ++index) {
    std::vector<uint8_t> file = PaintHill(index);
    char name[16];
    std::snprintf(name, sizeof name, "hill%02d.pcx", index);
    std::ofstream(directory + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    std::printf("  %5zu bytes%s\n", file.size(), file.size() > kMaxFileSize ? "  TOO LARGE" : "");
    allFit = allFit && file.size() <= kMaxFileSize;
  }
  return allFit ? 0 : 1;
}
