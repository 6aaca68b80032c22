// SPDX-License-Identifier: GPL-2.0-or-later
// skyleap_icon: the desktop icon, made at build time from the game's own pictures: a hill as
// the generator paints it, with the jumper figure drawn by the game in the middle of a good
// flight, cut square round the jumper and written as DIR/NxN/apps/skyleap.png for every size,
// or as the header of the window's own icon (--header FILE).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "devices/png_writer.h"
#include "gfx/jumper.h"
#include "paint.h"
#include "pc/vga.h"
#include "state/hills.h"
#include "state/jump_state.h"

namespace icon {

namespace {

namespace vga = pc::vga;

constexpr int kHill = 0;          // Helsinki: the night sky over bright snow
constexpr int kHeightShown = 14;  // pixels between the jumper's feet and the snow below
// Each size and the square of the screen it shows, in pixels: whole multiples either way, so
// the pixels stay sharp; the small icons come closer to the jumper.
struct IconSize {
  int size, cut;
};
constexpr IconSize kSizes[] = {{16, 32}, {32, 32}, {48, 48}, {64, 64}, {128, 64}, {256, 64}};

// The longest flight the player can land: the one a player is proud of.
const hillgen::Flight& LongestFlight(const hillgen::HillLayout& layout) {
  const hillgen::Flight* best = &layout.flights.front();
  for (const hillgen::Flight& flight : layout.flights)
    if (flight.landed && flight.distance > best->distance) best = &flight;
  return *best;
}

// The last frame of the flight still this high above the snow: the landing slope in view.
const hillgen::Frame& FrameAbove(const hillgen::HillLayout& layout, const hillgen::Flight& flight) {
  for (size_t i = flight.frames.size(); i-- > 0;) {
    const hillgen::Frame& frame = flight.frames[i];
    if (frame.footX > layout.EdgeX() && layout.Surface(frame.footX) - frame.footY >= kHeightShown)
      return frame;
  }
  return flight.frames.back();
}

struct Point {
  int x, y;
};

// The hill in the frame buffer and the jumper drawn on it by the game; returns the hip point.
Point DrawScene(const hillgen::PaintedHill& painted) {
  std::memcpy(vga::FrameBuffer(), painted.canvas.Pixels().data(), painted.canvas.Pixels().size());
  const hillgen::Flight& flight = LongestFlight(painted.layout);
  const hillgen::Frame& frame = FrameAbove(painted.layout, flight);
  const jump::HillParameters& hill = jump::kHillParameters[kHill];
  jump::state = {};
  jump::state.posX = frame.posX;
  jump::state.posY = frame.posY;
  jump::state.pixelScale = 3;  // the jump's pixels per metre
  jump::state.edgeOffsetX = hill.edgeOffsetX;
  jump::state.edgeOffsetY = hill.edgeOffsetY;
  jump::state.bodyAngle = 12;
  gfx::DrawJumper(true, gfx::kFlightPose);
  return {frame.footX + 6, frame.footY - 3};  // the hip, from the foot point
}

uint32_t Rgb(const hillgen::Rgb6& c) {
  auto eight = [](uint8_t six) { return static_cast<uint32_t>(six * 255 / 63); };
  return eight(c.r) << 16 | eight(c.g) << 8 | eight(c.b);
}

// The square cut round the hip: the jumper in its upper left third, the slope below.
std::vector<uint32_t> Cut(const hillgen::PaintedHill& painted, Point hip, int cut) {
  const int left = std::clamp(hip.x - cut / 3, 0, vga::kScreenWidth - cut);
  const int top = std::clamp(hip.y - cut / 3, 0, vga::kScreenHeight - cut);
  std::vector<uint32_t> pixels(static_cast<size_t>(cut) * cut);
  for (int y = 0; y < cut; ++y)
    for (int x = 0; x < cut; ++x)
      pixels[y * cut + x] = Rgb(
          painted.canvas.Palette()[vga::FrameBuffer()[(top + y) * vga::kScreenWidth + left + x]]);
  return pixels;
}

// The cut at `size`: larger sizes repeat each pixel, smaller ones average squares of them.
std::vector<uint32_t> Scaled(const std::vector<uint32_t>& cut, int cutSize, int size) {
  std::vector<uint32_t> icon(static_cast<size_t>(size) * size);
  const int span = size >= cutSize ? 1 : cutSize / size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int sx = x * cutSize / size, sy = y * cutSize / size;
      uint32_t sum[3] = {0, 0, 0};
      for (int dy = 0; dy < span; ++dy)
        for (int dx = 0; dx < span; ++dx)
          for (int c = 0; c < 3; ++c)
            sum[c] += cut[(sy + dy) * cutSize + sx + dx] >> (16 - 8 * c) & 0xFF;
      const uint32_t n = static_cast<uint32_t>(span * span);
      icon[y * size + x] = (sum[0] / n) << 16 | (sum[1] / n) << 8 | sum[2] / n;
    }
  }
  return icon;
}

// The window's icon, 64x64, as a C++ header for the program: the window sets it itself, for
// window managers that do not read the desktop entry.
int WriteHeader(const std::filesystem::path& path) {
  constexpr int kSize = 64;
  const std::unique_ptr<hillgen::PaintedHill> painted = hillgen::PaintHill(kHill);
  const Point hip = DrawScene(*painted);
  const std::vector<uint32_t> pixels = Scaled(Cut(*painted, hip, kSize), kSize, kSize);
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (out == nullptr) {
    std::fprintf(stderr, "skyleap_icon: cannot write %s\n", path.c_str());
    return 1;
  }
  std::fprintf(out,
               "// The window's icon, written by skyleap_icon at build time.\n#pragma once\n"
               "#include <cstdint>\nnamespace window_icon {\ninline constexpr int kSize = %d;\n"
               "inline constexpr uint32_t kPixels[] = {",
               kSize);
  for (size_t i = 0; i < pixels.size(); ++i)
    std::fprintf(out, "%s0x%06X,", i % 12 == 0 ? "\n" : "", pixels[i]);
  std::fprintf(out, "\n};\n}  // namespace window_icon\n");
  return std::fclose(out) == 0 ? 0 : 1;
}

}  // namespace

int Run(const std::filesystem::path& directory) {
  const std::unique_ptr<hillgen::PaintedHill> painted = hillgen::PaintHill(kHill);
  const Point hip = DrawScene(*painted);
  for (const auto [size, cutSize] : kSizes) {
    const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path folder = directory / sizeName / "apps";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !devices::png::WritePng(folder / "skyleap.png",
                                         Scaled(Cut(*painted, hip, cutSize), cutSize, size).data(),
                                         size, size)) {
      std::fprintf(stderr, "skyleap_icon: cannot write %s\n", (folder / "skyleap.png").c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace icon

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--header") == 0) return icon::WriteHeader(argv[2]);
  if (argc != 2) {
    std::fputs("Usage: skyleap_icon DIRECTORY | skyleap_icon --header FILE\n", stderr);
    return 2;
  }
  return icon::Run(argv[1]);
}
