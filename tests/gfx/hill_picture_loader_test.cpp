// SPDX-License-Identifier: GPL-2.0-or-later
// The hill picture loader on small picture files written by the tests: run bytes, runs across
// rows and past the last visible pixel, the palette taken from right after the pixels, the
// missing file, and truncated or oversized files, which must never be read beyond the buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gfx/graphics_mode.h"
#include "gfx/hill_picture.h"
#include "pc/graph.h"
#include "pc/runtime.h"
#include "pc/vga.h"
#include "state/competition_state.h"
#include "support/in_process.h"

namespace {

using in_process::TextScreen;
using in_process::WriteDriver;
using in_process::WriteFile;

namespace vga = pc::vga;
using Bytes = std::vector<uint8_t>;

constexpr size_t kPixels = 64000;
constexpr uint8_t kFiller = 1;

// Pixel data written run by run, as a PCX encoder would.
struct Encoder {
  Bytes bytes;
  size_t pixels = 0;  // pixels the data describes so far

  Encoder& Literal(uint8_t value) {
    bytes.push_back(value);
    ++pixels;
    return *this;
  }
  Encoder& Raw(uint8_t runByte, uint8_t value, size_t count) {
    bytes.push_back(runByte);
    bytes.push_back(value);
    pixels += count;
    return *this;
  }
  Encoder& Run(size_t count, uint8_t value) {
    for (; count > 0;) {
      size_t part = std::min<size_t>(count, 63);
      Raw(static_cast<uint8_t>(0xC0 + part), value, part);
      count -= part;
    }
    return *this;
  }
  Encoder& FillTo(size_t end, uint8_t value = kFiller) { return Run(end - pixels, value); }
};

Bytes Palette(uint8_t first = 0) {
  Bytes palette(768);
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>(first + i);
  return palette;
}

Bytes PictureFile(const Bytes& pixels, const Bytes& palette = Palette(), uint8_t marker = 12) {
  Bytes file(128, 0xEE);  // a header the loader must not look at
  file.insert(file.end(), pixels.begin(), pixels.end());
  file.push_back(marker);
  file.insert(file.end(), palette.begin(), palette.end());
  return file;
}

class HillPictureLoader : public in_process::InScratch {
 protected:
  void SetUp() override {
    in_process::InScratch::SetUp();
    // Exactly the buffer's size, so that a read beyond it is caught by the address checker.
    buffer_.assign(gfx::kPictureBufferSize, 0);
    gfx::pictureBuffer = buffer_.data();
    competition::state.currentHill = 0;
    WriteDriver(Scratch());
    gfx::EnterGraphics();
    std::memset(vga::FrameBuffer(), 0, vga::kFrameBufferSize);
  }
  void TearDown() override {
    gfx::pictureBuffer = nullptr;
    in_process::InScratch::TearDown();
  }

  void WritePicture(const std::string& name, const Bytes& bytes) {
    WriteFile(Scratch() / name, bytes);
  }
  // Loads the current hill's picture; returns false when the program ended instead.
  bool Load() {
    try {
      gfx::LoadHillPicture();
      return true;
    } catch (const pc::test::ProgramEnd& end) {
      exitCode_ = end.exitCode;
      return false;
    }
  }

  static const uint8_t* Frame() { return vga::FrameBuffer(); }
  static uint8_t DacEntry(int index, int component) {
    return vga::Palette()[index * 3 + component];
  }
  static void ExpectPixels(size_t from, size_t to, uint8_t value) {
    for (size_t i = from; i < to; ++i) ASSERT_EQ(Frame()[i], value) << "offset " << i;
  }

  int exitCode_ = -1;

 private:
  Bytes buffer_;
};

TEST_F(HillPictureLoader, TheHillIndexNamesTheFile) {
  WritePicture("hill3.pcx", {});  // one digit is not the name: this file must not be read
  for (auto [hill, name] : {std::pair{3, "hill03.pcx"}, std::pair{12, "hill12.pcx"}}) {
    auto colour = static_cast<uint8_t>(hill);
    WritePicture(name, PictureFile(Encoder{}.FillTo(kPixels, colour).bytes));
    competition::state.currentHill = static_cast<int16_t>(hill);
    ASSERT_TRUE(Load()) << name;
    ExpectPixels(0, kPixels, colour);
  }
}

TEST_F(HillPictureLoader, LiteralsAndRunsAreDecodedAcrossRows) {
  Encoder pixels;
  pixels.Literal(0).Literal(191).Literal(5);
  pixels.Raw(0xC0, 99, 0);        // a run of none still takes its value byte
  pixels.Raw(0xFF, 7, 63);        // the longest run
  pixels.Raw(0xC1, 200, 1);       // how a value of 192 or more is written once
  pixels.FillTo(300).Run(40, 8);  // over the end of the first row
  WritePicture("hill00.pcx", PictureFile(pixels.FillTo(kPixels).bytes));
  ASSERT_TRUE(Load());
  EXPECT_EQ(Frame()[0], 0);
  EXPECT_EQ(Frame()[1], 191);
  EXPECT_EQ(Frame()[2], 5);
  ExpectPixels(3, 66, 7);
  EXPECT_EQ(Frame()[66], 200);
  ExpectPixels(67, 300, kFiller);
  ExpectPixels(300, 340, 8);
  ExpectPixels(340, kPixels, kFiller);
}

TEST_F(HillPictureLoader, TheLastRunMayPassTheVisiblePixels) {
  Encoder pixels;
  pixels.FillTo(kPixels - 10).Run(63, 4);  // ends 53 bytes into the hidden ones
  Bytes palette = Palette(30);
  WritePicture("hill00.pcx", PictureFile(pixels.bytes, palette, /*marker=*/0));
  std::memset(vga::FrameBuffer() + kPixels, 0x55, vga::kFrameBufferSize - kPixels);
  ASSERT_TRUE(Load());
  ExpectPixels(kPixels - 10, kPixels + 53, 4);
  ExpectPixels(kPixels + 53, vga::kFrameBufferSize, 0x55);
  // The marker byte (here 0, unchecked) follows the run; the palette follows the marker.
  EXPECT_EQ(DacEntry(0, 0), 30 >> 2);
  EXPECT_EQ(DacEntry(255, 2), static_cast<uint8_t>(30 + 767) >> 2);
}

TEST_F(HillPictureLoader, PaletteBytesBecomeSixBitIntensities) {
  Bytes palette(768, 0);
  palette[0] = 255, palette[1] = 128, palette[2] = 3;
  palette[3 * 200 + 0] = 4, palette[3 * 200 + 1] = 7, palette[3 * 200 + 2] = 252;
  WritePicture("hill00.pcx", PictureFile(Encoder{}.FillTo(kPixels).bytes, palette));
  ASSERT_TRUE(Load());
  EXPECT_EQ(DacEntry(0, 0), 63);
  EXPECT_EQ(DacEntry(0, 1), 32);
  EXPECT_EQ(DacEntry(0, 2), 0);
  EXPECT_EQ(DacEntry(200, 0), 1);
  EXPECT_EQ(DacEntry(200, 1), 1);
  EXPECT_EQ(DacEntry(200, 2), 63);
}

TEST_F(HillPictureLoader, TrailingBytesAfterThePaletteAreIgnored) {
  Bytes file = PictureFile(Encoder{}.FillTo(kPixels, 6).bytes, Palette(8));
  file.insert(file.end(), {1, 2, 3, 4});
  WritePicture("hill00.pcx", file);
  ASSERT_TRUE(Load());
  ExpectPixels(0, kPixels, 6);
  EXPECT_EQ(DacEntry(255, 2), static_cast<uint8_t>(8 + 767) >> 2);
}

// A file larger than the buffer: only its first 12,000 bytes are read, and a complete picture
// in them is shown as usual.
TEST_F(HillPictureLoader, AnOversizedFileIsReadAsFarAsTheBufferGoes) {
  Bytes file = PictureFile(Encoder{}.FillTo(kPixels, 9).bytes, Palette(16));
  file.resize(gfx::kPictureBufferSize + 5000, 0xC5);
  WritePicture("hill00.pcx", file);
  ASSERT_TRUE(Load());
  ExpectPixels(0, kPixels, 9);
  EXPECT_EQ(DacEntry(1, 0), 19 >> 2);
  EXPECT_TRUE(pc::graph::GraphicsActive());
}

struct DamagedCase {
  std::string name;
  Bytes file;
  std::string message;
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedPicture : public HillPictureLoader, public testing::WithParamInterface<DamagedCase> {};

// What the player sees: the text screen, one line saying what is wrong, and the program ends.
TEST_P(DamagedPicture, EndsOnTheTextScreenWithAMessage) {
  WritePicture("hill00.pcx", GetParam().file);
  ASSERT_FALSE(Load());
  EXPECT_EQ(exitCode_, 0);
  EXPECT_FALSE(pc::graph::GraphicsActive());
  EXPECT_TRUE(pc::runtime::GetExitProc() == nullptr) << "the hook before the graphics";
  EXPECT_NE(TextScreen().find(GetParam().message), std::string::npos) << TextScreen();
}

const std::string kTooShort = "Hill picture hill00.pcx ends before its picture is complete.";
const std::string kTooLong =
    "Hill picture hill00.pcx is larger than 12000 bytes and cannot be shown.";

Bytes WithoutLast(Bytes bytes, size_t count) {
  bytes.resize(bytes.size() - count);
  return bytes;
}

Bytes HeaderThen(const Bytes& pixels) {
  Bytes file(128, 0);
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

INSTANTIATE_TEST_SUITE_P(
    Truncated, DamagedPicture,
    testing::Values(
        DamagedCase{"Empty", {}, kTooShort}, DamagedCase{"HeaderOnly", Bytes(128, 0), kTooShort},
        DamagedCase{"EndsInThePixels", HeaderThen(Encoder{}.Run(5000, 3).bytes), kTooShort},
        DamagedCase{"EndsBetweenARunByteAndItsValue",
                    HeaderThen(WithoutLast(Encoder{}.FillTo(kPixels).bytes, 1)), kTooShort},
        DamagedCase{"EndsBeforeTheMarker", HeaderThen(Encoder{}.FillTo(kPixels).bytes), kTooShort},
        DamagedCase{"PaletteOneByteShort",
                    WithoutLast(PictureFile(Encoder{}.FillTo(kPixels).bytes), 1), kTooShort},
        // Every pixel written singly needs 64,000 bytes: far more than the buffer holds.
        DamagedCase{"OversizedAndIncomplete", PictureFile(Bytes(kPixels, 17)), kTooLong}),
    [](const auto& info) { return info.param.name; });

TEST_F(HillPictureLoader, APaletteOneByteShortLeavesTheColourTableAlone) {
  std::vector<uint8_t> before(vga::Palette(), vga::Palette() + 768);
  WritePicture("hill00.pcx", WithoutLast(PictureFile(Encoder{}.FillTo(kPixels).bytes), 1));
  ASSERT_FALSE(Load());
  EXPECT_TRUE(std::equal(before.begin(), before.end(), vga::Palette()));
}

TEST_F(HillPictureLoader, AMissingPictureEndsOnTheTextScreenWithTwoLines) {
  competition::state.currentHill = 5;
  ASSERT_FALSE(Load());
  EXPECT_EQ(exitCode_, 0);
  EXPECT_FALSE(pc::graph::GraphicsActive());
  EXPECT_TRUE(pc::runtime::GetExitProc() == nullptr) << "the hook before the graphics";
  std::string screen = TextScreen();
  EXPECT_NE(screen.find("Hill picture hill05.pcx not found.\n"
                        "Minnes helvettiin se on hukkunut, H\u00c4H?\n"),
            std::string::npos)
      << screen;
}

}  // namespace
