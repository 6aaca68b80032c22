// SPDX-License-Identifier: GPL-2.0-or-later
// hillgen: paints the fifteen hill pictures and writes them as hill00.pcx .. hill14.pcx into the
// directory given on the command line. The same program always writes the same bytes. Exit
// code 0 when all fifteen were written, 1 when one is too large for the game, 2 when one could
// not be written.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "paint.h"
#include "pcx.h"

namespace {

constexpr size_t kMaxFileSize = 12000;  // the game's picture buffer

std::vector<uint8_t> PaintHill(int index) {
  using namespace hillgen;
  const std::unique_ptr<PaintedHill> painted = hillgen::PaintHill(index);
  const HillLayout& layout = painted->layout;
  std::printf("hill%02d %-10s  steep %4.1f deg  snow %2d rows  clipped %5zu px", index,
              kHills[index].city, std::atan(layout.profile.steepSlope) * 57.29578, layout.snowDepth,
              painted->canvas.ClippedPixels());
  return EncodePcx(painted->canvas.Pixels(), painted->canvas.Palette());
}

// False, with a line on standard error, when the file could not be written whole.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (out) return true;
  std::fprintf(stderr, "hillgen: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string directory = argc > 1 ? argv[1] : ".";
  bool allFit = true;
  bool allWritten = true;
  for (int index = 0; index < 15; ++index) {
    std::vector<uint8_t> file = PaintHill(index);
    char name[16];
    std::snprintf(name, sizeof name, "hill%02d.pcx", index);
    std::printf("  %5zu bytes%s\n", file.size(), file.size() > kMaxFileSize ? "  TOO LARGE" : "");
    std::fflush(stdout);
    allWritten = WriteFile(directory + "/" + name, file) && allWritten;
    allFit = allFit && file.size() <= kMaxFileSize;
  }
  if (!allWritten) return 2;
  return allFit ? 0 : 1;
}
