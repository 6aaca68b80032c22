// SPDX-License-Identifier: GPL-2.0-or-later
// The GIF writer read back by another program (ImageMagick): every frame as the game's pixels
// in the game's colours, and the frames' delays adding up to the time the game took.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "devices/gif_writer.h"
#include "devices_support.h"

namespace {

namespace fs = std::filesystem;
using devices::gif::Palette;

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int64_t kRetrace = 1000000 / 70;

struct Shown {
  std::vector<uint8_t> pixels;
  Palette palette;
};

Palette Ramp(int shift) {
  Palette p{};
  for (int i = 0; i < 256; ++i) {
    p[i * 3] = static_cast<uint8_t>(i + shift);
    p[i * 3 + 1] = static_cast<uint8_t>(255 - i);
    p[i * 3 + 2] = static_cast<uint8_t>(i * 7 + shift);
  }
  return p;
}

std::vector<uint8_t> Noise(unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> pixels(kWidth * kHeight);
  for (auto& p : pixels) p = static_cast<uint8_t>(random());
  return pixels;
}

std::vector<uint8_t> Bands() {
  std::vector<uint8_t> pixels(kWidth * kHeight);
  for (int i = 0; i < kWidth * kHeight; ++i) pixels[i] = static_cast<uint8_t>((i / kWidth) % 16);
  return pixels;
}

// The same picture with a small figure moved across it.
std::vector<uint8_t> WithFigure(std::vector<uint8_t> pixels, int x) {
  for (int y = 90; y < 110; ++y)
    for (int dx = 0; dx < 12; ++dx) pixels[y * kWidth + x + dx] = 200;
  return pixels;
}

std::vector<uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class GifWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!devices::HaveProgram("convert") || !devices::HaveProgram("identify"))
      GTEST_SKIP() << "ImageMagick is not installed: the GIF cannot be read back here";
    dir_ = fs::temp_directory_path() / ("gif_writer_test." + std::to_string(::getpid()));
    fs::create_directories(dir_);
    gif_ = dir_ / "jump.gif";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes `frames`, one a retrace, and the end one retrace after the last.
  void Write(const std::vector<Shown>& frames) {
    devices::gif::Writer writer;
    ASSERT_TRUE(writer.Open(gif_, kWidth, kHeight));
    int64_t t = 0;
    for (const Shown& f : frames) {
      writer.AddFrame(f.pixels, f.palette, t);
      t += kRetrace;
    }
    ASSERT_TRUE(writer.Close(t));
  }

  // Every frame as a viewer shows it, in RGB.
  std::vector<std::vector<uint8_t>> ReadBack() {
    const fs::path rgb = dir_ / "frames.rgb";
    int status = 0;
    devices::Shell("convert " + gif_.string() + " -coalesce -depth 8 rgb:" + rgb.string(), &status);
    EXPECT_EQ(status, 0);
    const std::vector<uint8_t> all = ReadAll(rgb);
    const size_t frameBytes = kWidth * kHeight * 3;
    EXPECT_EQ(all.size() % frameBytes, 0u);
    std::vector<std::vector<uint8_t>> frames;
    for (size_t at = 0; at + frameBytes <= all.size(); at += frameBytes)
      frames.emplace_back(all.begin() + at, all.begin() + at + frameBytes);
    return frames;
  }

  std::vector<int> Delays() {
    std::istringstream in(devices::Shell("identify -format '%T ' " + gif_.string()));
    std::vector<int> delays;
    for (int d; in >> d;) delays.push_back(d);
    return delays;
  }

  fs::path dir_, gif_;
};

std::vector<uint8_t> InColours(const Shown& f) {
  std::vector<uint8_t> rgb;
  rgb.reserve(f.pixels.size() * 3);
  for (uint8_t i : f.pixels) rgb.insert(rgb.end(), &f.palette[i * 3], &f.palette[i * 3 + 3]);
  return rgb;
}

// Pictures that stress the coder (noise fills the string table many times over), a figure
// that moves over a picture (frames of what changed), and a new colour table.
TEST_F(GifWriterTest, EveryFrameReadsBackAsTheGameDrewIt) {
  const std::vector<Shown> frames = {{Noise(1), Ramp(0)},
                                     {Noise(2), Ramp(0)},
                                     {Bands(), Ramp(0)},
                                     {WithFigure(Bands(), 10), Ramp(0)},
                                     {WithFigure(Bands(), 40), Ramp(0)},
                                     {WithFigure(Bands(), 40), Ramp(9)},
                                     {std::vector<uint8_t>(kWidth * kHeight, 0), Ramp(9)}};
  // Two retraces a frame, so that no frame is too short to time.
  std::vector<Shown> paced;
  for (const Shown& f : frames) paced.insert(paced.end(), {f, f});
  Write(paced);
  const auto back = ReadBack();
  ASSERT_EQ(back.size(), frames.size());
  for (size_t i = 0; i < frames.size(); ++i)
    EXPECT_TRUE(back[i] == InColours(frames[i])) << "frame " << i << " differs";
}

// 70 frames a second last as long in the GIF as in the game, though no GIF delay is that short.
TEST_F(GifWriterTest, FramesAtTheRetraceRateKeepTheGamesPace) {
  std::vector<Shown> frames;
  for (int i = 0; i < 140; ++i) frames.push_back({WithFigure(Bands(), i), Ramp(0)});
  Write(frames);
  const std::vector<int> delays = Delays();
  ASSERT_FALSE(delays.empty());
  int total = 0;
  for (int d : delays) {
    EXPECT_GE(d, 2);
    total += d;
  }
  EXPECT_NEAR(total, 200, 2);     // 140 retraces and the end's one: 2.01 s
  EXPECT_GE(delays.size(), 60u);  // a figure that moves every retrace is still seen moving
}

TEST_F(GifWriterTest, AnUnchangingScreenIsOneFrame) {
  Write(std::vector<Shown>(70, Shown{Bands(), Ramp(0)}));
  EXPECT_EQ(Delays(), std::vector<int>{100});
  EXPECT_LT(fs::file_size(gif_), 4000u);  // one picture and its colours, not seventy
}

TEST(GifWriter, APlaceThatCannotBeWrittenIsReported) {
  devices::gif::Writer writer;
  EXPECT_FALSE(writer.Open("/nonexistent-directory/x.gif", kWidth, kHeight));
  EXPECT_FALSE(writer.Close(0));
}

}  // namespace
