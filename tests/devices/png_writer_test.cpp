// SPDX-License-Identifier: GPL-2.0-or-later
// F12's screenshots: the PNG holds exactly the screen's pixels, and never overwrites one.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "devices/png_writer.h"

namespace {

namespace fs = std::filesystem;
using namespace devices::png;

// Checks the PNG writer by reading its file back with libpng, and checks how the next screenshot's
// name is chosen. The fixture gives a test a directory named after it and removes that directory
// with its contents at the end, so the numbering test starts without earlier shots.
class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ =
        fs::temp_directory_path() /
        ("skyleap-shots-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(directory_);
  }
  void TearDown() override { fs::remove_all(directory_); }
  fs::path directory_;
};

TEST_F(ScreenshotTest, PngHoldsTheScreensPixels) {
  const int width = 320, height = 200;
  std::vector<uint32_t> pixels(width * height);
  // The multiplier is odd, so all 64000 pixels get different low 24 bits, and a swapped or shifted
  // pixel cannot go unnoticed. Pixel 1, for example, is 0x3779B1.
  for (int i = 0; i < width * height; ++i)
    pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
  const fs::path path = directory_ / "shot.png";
  ASSERT_TRUE(WritePng(path, pixels.data(), width, height));

  png_image image{};
  // libpng's simplified reader wants a zeroed structure with the version set before the first
  // call.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  EXPECT_EQ(image.width, 320u);
  EXPECT_EQ(image.height, 200u);
  // Set after the header is read, since that call fills in the file's own format; PNG_IMAGE_SIZE
  // then gives 3 bytes a pixel, 192000 in all.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  for (int i = 0; i < width * height; ++i) {
    const uint32_t read =
        uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
    ASSERT_EQ(read, pixels[i]) << "pixel " << i;
  }
}

TEST_F(ScreenshotTest, NamesCountUpPastTheShotsAlreadyTaken) {
  EXPECT_EQ(NextScreenshotName(directory_).filename(), "skyleap-001.png");
  // The content is no PNG: a name counts as taken by the file's existence alone.
  std::ofstream(directory_ / "skyleap-001.png") << "x";
  std::ofstream(directory_ / "skyleap-002.png") << "x";
  EXPECT_EQ(NextScreenshotName(directory_).filename(), "skyleap-003.png");
}

TEST_F(ScreenshotTest, AnUnwritablePlaceIsReportedNotFatal) {
  const uint32_t pixel = 0;
  EXPECT_FALSE(WritePng(directory_ / "no-such-directory" / "shot.png", &pixel, 1, 1));
}

}  // namespace
