// SPDX-License-Identifier: GPL-2.0-or-later
// The fifteen supplied hill pictures, read back through the game's loader and set up as a jump
// sets them up: file format and size, the take-off edge and in-run, the slope through the
// K-point line, snow that catches every landing, and sky wherever a jumper can fly or slide.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "gfx/graphics_mode.h"
#include "gfx/hill_picture.h"
#include "jump/flight.h"
#include "jump/hill_setup.h"
#include "jump/screen_geometry.h"
#include "pc/keyboard.h"
#include "pc/vga.h"
#include "state/competition_state.h"
#include "state/hills.h"
#include "state/jump_state.h"
#include "support/in_process.h"
#include "support/test_paths.h"

namespace {

using in_process::WriteDriver;
using in_process::WriteFile;

namespace vga = pc::vga;
using Bytes = std::vector<uint8_t>;

constexpr int kWidth = 320, kHeight = 200;
constexpr uint8_t kSky = 0, kKLine = 6, kSnow = 11;
constexpr size_t kMaxPictureSize = 12000;
// Rows of snow under the surface that must catch a landing foot point and the run-out's sinking.
constexpr int kSnowDepth = 12;

std::string PictureName(int hill) {
  char name[16];
  std::snprintf(name, sizeof name, "hill%02d.pcx", hill);
  return name;
}

Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Round(double v) { return static_cast<int>(std::lround(v)); }

// A copy of the screen; off the screen reads as sky, as the game's pixel read does.
struct Screen {
  std::array<uint8_t, kWidth * kHeight> pixels{};
  uint8_t At(int x, int y) const {
    return x < 0 || x >= kWidth || y < 0 || y >= kHeight ? kSky : pixels[y * kWidth + x];
  }
  static Screen FromFrameBuffer() {
    Screen screen;
    std::copy(vga::FrameBuffer(), vga::FrameBuffer() + kWidth * kHeight, screen.pixels.begin());
    return screen;
  }
};

bool IsGround(uint8_t colour) { return colour == kSnow || colour == kKLine; }

// Decodes the pixels as a strict PCX reader would: every run ends within its row. Returns the
// position after the pixel data, or nothing when a run crosses a row end or the data ends early.
std::optional<size_t> DecodeRows(const Bytes& file, Screen& screen) {
  size_t at = 128;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth;) {
      if (at >= file.size()) return std::nullopt;
      uint8_t byte = file[at++], count = 1;
      if (byte >= 192) {
        if (at >= file.size()) return std::nullopt;
        count = byte - 192;
        byte = file[at++];
      }
      if (x + count > kWidth) return std::nullopt;
      for (int i = 0; i < count; ++i) screen.pixels[y * kWidth + x++] = byte;
    }
  }
  return at;
}

int Word(const Bytes& file, size_t at) { return file[at] | file[at + 1] << 8; }

// The jumper as the frame loop moves him (no gusts), steered by a simple player: Up once at a
// chosen distance before the edge, then one Left or Right per frame towards a body angle.
struct Jumper {
  Jumper(const jump::HillParameters& hill, std::optional<double> takeoffBefore, double targetAngle)
      : hill(hill), takeoffBefore(takeoffBefore), targetAngle(targetAngle) {
    s.posX = -30;
    s.speed = hill.speed;
    s.gravityFactor = hill.gravityFactor;
    s.firstFlightFrame = 1;
  }

  const jump::HillParameters& hill;
  std::optional<double> takeoffBefore;  // metres before the edge; none: no take-off
  double targetAngle;
  jump::JumpState s;

  int FootX() const { return hill.edgeOffsetX + Round(3 * s.posX) + 34; }
  int FootY() const { return Round(3 * s.posY) + 28 - hill.edgeOffsetY; }

  // The frame loop's motion with the key this player types in the frame.
  void Frame() {
    s.bodyAngleRad = jump::Radians(s.bodyAngle);
    jump::MoveForward(s);
    uint8_t slowingRate = 0;
    jump::FinishFrameMotion(s, jump::Gust{}, Key(), slowingRate);
  }

  std::optional<uint8_t> Key() const {
    if (takeoffBefore && !s.takeoffPressed && s.posX > -15 && s.posX >= -*takeoffBefore)
      return pc::keycode::kScanUp;
    if (!jump::InFlight(s) || s.firstFlightFrame) return std::nullopt;
    const double step = (s.bodyAngle + 5) / 7;
    if (s.bodyAngle > 0 && s.bodyAngle - targetAngle > step / 2) return pc::keycode::kScanRight;
    if (s.bodyAngle <= 60 && targetAngle - s.bodyAngle > step / 2) return pc::keycode::kScanLeft;
    return std::nullopt;
  }
};

struct Landing {
  bool onGround = false;
  int distance = 0;
  Jumper jumper;
};

class HillPicture : public in_process::InScratch, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    in_process::InScratch::SetUp();
    hill_ = GetParam();
    file_ = ReadFile(std::filesystem::path(testing_paths::kAssetsDir) / PictureName(hill_));
    ASSERT_FALSE(file_.empty()) << PictureName(hill_) << " missing from the assets";
    WriteFile(Scratch() / PictureName(hill_), file_);
    WriteDriver(Scratch());
    buffer_.assign(gfx::kPictureBufferSize, 0);
    gfx::pictureBuffer = buffer_.data();
    gfx::EnterGraphics();
    competition::state.currentHill = static_cast<int16_t>(hill_);
    gfx::LoadHillPicture();
    loaded_ = Screen::FromFrameBuffer();
    std::copy(vga::Palette(), vga::Palette() + 768, palette_.begin());
    jump::SetUpHill();  // draws the K-point line and sets the sky, as every jump does
    screen_ = Screen::FromFrameBuffer();
  }
  void TearDown() override {
    gfx::pictureBuffer = nullptr;
    in_process::InScratch::TearDown();
  }

  const jump::HillParameters& Hill() const { return jump::kHillParameters[hill_]; }
  int EdgeX() const { return Hill().edgeOffsetX + 34; }
  int FootRow() const { return 28 - Hill().edgeOffsetY; }
  uint8_t At(int x, int y) const { return screen_.At(x, y); }

  // The first non-sky pixel at or below row `from` in column x (the slope measure's search).
  int FirstNonSky(int x, int from) const {
    int y = std::max(from, 0);
    while (y < kHeight && At(x, y) == kSky) ++y;
    return y;
  }
  // The slope surface in column x, right of the edge: the picture's first snow pixel below the
  // in-run (sky, or scenery far above every flight, may lie between).
  int Surface(int x) const {
    int y = FootRow();
    while (y < kHeight && loaded_.At(x, y) != kSnow) ++y;
    return y;
  }

  // Flies the jump to the end of the frame loop, checking every frame on the way.
  Landing Fly(std::optional<double> takeoffBefore, double angle) const;
  void ExpectFigureSpaceClear(int footX, int footY, const std::string& where) const;
  void ExpectRunOutOnSnow(Jumper jumper, const std::string& where) const;

  int hill_ = 0;
  Bytes file_;
  Screen loaded_, screen_;
  std::array<uint8_t, 768> palette_{};  // the picture's palette as the loader set the DAC

 private:
  Bytes buffer_;
};

// The figure spans its hip point (6 right of and 3 above the foot point) from 7 columns left to
// 9 right and from 9 rows above to 2 below: nothing but sky (or the slope it touches down on)
// may lie there, or erasing the figure would cut holes in the scenery.
void HillPicture::ExpectFigureSpaceClear(int footX, int footY, const std::string& where) const {
  const int hipX = footX + 6, hipY = footY - 3;
  for (int y = hipY - 9; y <= hipY + 2; ++y)
    for (int x = hipX - 7; x <= hipX + 9; ++x) {
      if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) continue;
      const uint8_t colour = At(x, y);
      ASSERT_TRUE(colour == kSky || IsGround(colour))
          << where << ": colour " << int(colour) << " at (" << x << ", " << y << ")";
    }
}

Landing HillPicture::Fly(std::optional<double> takeoffBefore, double angle) const {
  Landing landing{false, 0, Jumper{Hill(), takeoffBefore, angle}};
  Jumper& j = landing.jumper;
  const std::string plan = "hill " + std::to_string(hill_) + " take-off " +
                           (takeoffBefore ? std::to_string(*takeoffBefore) : "none") + " angle " +
                           std::to_string(angle);
  for (int frame = 0; frame < 1000; ++frame) {
    j.Frame();
    const int x = j.FootX(), y = j.FootY();
    const std::string where = plan + " frame " + std::to_string(frame);
    if (IsGround(At(x, y))) {
      EXPECT_GT(x, EdgeX()) << where << ": ground under the in-run";
      landing.onGround = true;
      landing.distance =
          Round(std::sqrt(j.s.posX * j.s.posX + j.s.posY * j.s.posY) * 1.5 * Hill().distanceFactor);
      // The slope measure searches columns X + 3 .. X + 11 down from the row below the foot.
      for (int column = x + 3; column <= x + 11 && column < kWidth; ++column)
        EXPECT_TRUE(IsGround(At(column, FirstNonSky(column, y + 1))))
            << where << ": the slope measure meets scenery in column " << column;
      return landing;
    }
    // On the in-run the foot point stands on the track; anywhere else it passes only sky.
    if (x > EdgeX() || y != FootRow()) {
      EXPECT_EQ(At(x, y), kSky) << where << ": the foot point passes scenery at (" << x << ", " << y
                                << ")";
    }
    ExpectFigureSpaceClear(x, y, where);
    if (testing::Test::HasFailure()) return landing;
    if (y - 3 > 200) break;
  }
  ADD_FAILURE() << plan << ": the flight found no ground on the screen";
  return landing;
}

// The run-out: the jumper slides on and settles down onto the first slope pixel below his foot
// until his hip passes column 325; the snow must be under him all the way to the right edge.
void HillPicture::ExpectRunOutOnSnow(Jumper j, const std::string& where) const {
  while (Hill().edgeOffsetX + Round(3 * j.s.posX) + 40 <= 325) {
    j.s.posX += 0.01 * j.s.speed;
    if (j.FootX() >= kWidth) return;  // past the right edge: the run-out is over
    uint8_t probe = kSky;
    do {
      ASSERT_LT(j.FootY(), kHeight)
          << where << ": no slope under the run-out at column " << j.FootX();
      probe = At(j.FootX(), j.FootY());
      j.s.posY += 0.01;
    } while (!IsGround(probe));
    ExpectFigureSpaceClear(j.FootX(), j.FootY(), where + " run-out");
    if (testing::Test::HasFailure()) return;
  }
}

TEST_P(HillPicture, IsAPcxFileTheLoaderAndStandardReadersTakeAlike) {
  ASSERT_LE(file_.size(), kMaxPictureSize);
  EXPECT_EQ(file_[0], 10);  // ZSoft
  EXPECT_EQ(file_[1], 5);   // with the 256-colour palette after the pixels
  EXPECT_EQ(file_[2], 1);   // run-length encoded
  EXPECT_EQ(file_[3], 8);   // bits per pixel
  EXPECT_EQ(Word(file_, 4), 0);
  EXPECT_EQ(Word(file_, 6), 0);
  EXPECT_EQ(Word(file_, 8), kWidth - 1);
  EXPECT_EQ(Word(file_, 10), kHeight - 1);
  EXPECT_EQ(file_[65], 1);  // planes
  EXPECT_EQ(Word(file_, 66), kWidth);
  Screen decoded;
  std::optional<size_t> end = DecodeRows(file_, decoded);
  ASSERT_TRUE(end) << "a run crosses a row end or the pixel data is cut short";
  ASSERT_EQ(*end + 1 + 768, file_.size()) << "the palette must follow the pixels and end the file";
  EXPECT_EQ(file_[*end], 12);
  EXPECT_EQ(decoded.pixels, loaded_.pixels);
  for (int i = 0; i < 768; ++i)
    ASSERT_EQ(palette_[i], file_[*end + 1 + i] >> 2) << "palette byte " << i;
}

TEST_P(HillPicture, TheInRunLeadsToTheEdgeWithNoGroundUnderTheFootPath) {
  const int edge = EdgeX(), row = FootRow();
  for (int x = 0; x <= edge; ++x) {
    // The foot runs on the track along `row`, the skis one row above it; the push lifts the
    // foot a few rows and the figure stands above it.
    for (int y = row - 14; y < row; ++y) ASSERT_EQ(At(x, y), kSky) << "(" << x << ", " << y << ")";
    const uint8_t track = At(x, row);
    EXPECT_NE(track, kSky) << "the in-run track is missing at column " << x;
    EXPECT_FALSE(IsGround(track)) << "the in-run track is slope-coloured at column " << x;
  }
  // Ground colours belong to the slope alone: none under the in-run, and the K-point line is
  // the game's to draw.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      ASSERT_NE(loaded_.At(x, y), kKLine) << "(" << x << ", " << y << ")";
      if (x <= edge) {
        ASSERT_NE(loaded_.At(x, y), kSnow) << "(" << x << ", " << y << ")";
      }
    }
  // The track ends at the edge: right of it the jumper is in the air.
  for (int x = edge + 1; x <= edge + 3; ++x) EXPECT_EQ(At(x, row), kSky) << "column " << x;
  EXPECT_GT(Surface(edge + 1), row + 2) << "the knoll must lie below the edge";
}

TEST_P(HillPicture, TheSlopeCrossesTheKPointLineWhereALandingMeasuresK) {
  const jump::HillParameters& h = Hill();
  int exposed = 0, buried = 0;
  for (int x = std::min(h.kLineX1, h.kLineX2); x <= std::max(h.kLineX1, h.kLineX2) + 1; ++x)
    for (int y = std::min(h.kLineY1, h.kLineY2); y <= std::max(h.kLineY1, h.kLineY2) + 1; ++y) {
      if (At(x, y) != kKLine) continue;
      if (At(x, y - 1) == kSky) {
        ++exposed;
        // A foot point landing on this pixel.
        const double posX = (x - EdgeX()) / 3.0, posY = (y - FootRow()) / 3.0;
        const int distance = Round(std::sqrt(posX * posX + posY * posY) * 1.5 * h.distanceFactor);
        EXPECT_GE(distance, h.kValue - 3) << "(" << x << ", " << y << ")";
        EXPECT_LE(distance, h.kValue + 4) << "(" << x << ", " << y << ")";
      }
      if (At(x, y + 1) == kSnow) ++buried;
    }
  EXPECT_GT(exposed, 0) << "the K-point line lies wholly inside the snow";
  EXPECT_GT(buried, 0) << "the K-point line does not touch the slope";
  // Landing on the slope at the K-point: the slope under the foot measures like a landing hill.
  const int x = (h.kLineX1 + h.kLineX2 + 1) / 2;
  jump::state.posX = (x - EdgeX()) / 3.0;
  jump::state.posY = (Surface(x) - FootRow()) / 3.0;
  jump::MeasureSlope();
  EXPECT_GT(jump::state.slopeAngle, 10);
  EXPECT_LT(jump::state.slopeAngle, 60);
}

TEST_P(HillPicture, SnowUnderTheWholeSlopeReachesTheBottomAndTheRightEdge) {
  for (int x = EdgeX() + 1; x < kWidth; ++x) {
    const int surface = Surface(x);
    ASSERT_LT(surface, kHeight - kSnowDepth) << "column " << x;
    for (int y = surface; y < surface + kSnowDepth; ++y)
      ASSERT_EQ(loaded_.At(x, y), kSnow)
          << "too little snow under the surface at (" << x << ", " << y << ")";
    // Above it the run-out figure stands and the slope measure starts its search.
    for (int y = surface - 14; y < surface; ++y)
      ASSERT_TRUE(At(x, y) == kSky || At(x, y) == kKLine)
          << "scenery on the slope at (" << x << ", " << y << ")";
  }
  for (int x = kWidth - 20; x < kWidth; ++x)
    for (int y = Surface(x); y < kHeight; ++y)
      ASSERT_EQ(At(x, y), kSnow) << "(" << x << ", " << y << ")";
}

TEST_P(HillPicture, EveryFlightAndRunOutPassesOnlySkyAndEndsOnTheSnow) {
  std::vector<std::optional<double>> takeoffs{std::nullopt, 1, 2, 3, 4, 5, 6, 7, 8};
  for (auto takeoff : takeoffs)
    for (double angle = 0; angle <= 40; angle += 5) {
      const Landing landing = Fly(takeoff, angle);
      if (HasFailure()) return;
      ExpectRunOutOnSnow(landing.jumper, "angle " + std::to_string(angle));
      if (HasFailure()) return;
    }
}

TEST_P(HillPicture, AStrongJumpPassesTheKPointAndNoTakeoffLandsShort) {
  const int k = Hill().kValue;
  // Up about 13 frames before the edge pushes hard without the early take-off fault.
  const double wellTimed = 0.13 * Hill().speed;
  int longest = 0;
  for (double frames = 10; frames <= 16; frames += 1)
    for (double angle : {5.0, 6.0, 7.0, 8.0, 10.0, 12.0})
      longest = std::max(longest, Fly(frames / 100 * Hill().speed, angle).distance);
  EXPECT_GT(longest, k);
  EXPECT_GE(Fly(wellTimed, 10).distance, k * 0.8) << "a good jump falls far short of the K-point";
  EXPECT_LT(Fly(std::nullopt, 35).distance, k / 2);
}

TEST_P(HillPicture, ThePanelFigureTrailAndCaptionColoursStandApart) {
  auto colour = [&](int index) {
    // Entry 0 is the sky colour the set-up sent, the rest the picture's.
    return std::array<int, 3>{vga::Palette()[index * 3], vga::Palette()[index * 3 + 1],
                              vga::Palette()[index * 3 + 2]};
  };
  auto apart = [&](int a, int b) {
    auto p = colour(a), q = colour(b);
    return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
  };
  // Panels (15 frame, 1 inner frame, sky inside), figure (15, 2, 10) on sky and snow, the
  // light red trail (12), the K-point line (6) on the snow, captions in 15 and 7 on the sky.
  const std::vector<int> used{kSky, 1, 2, kKLine, 7, 10, kSnow, 12, 15};
  for (size_t i = 0; i < used.size(); ++i)
    for (size_t j = i + 1; j < used.size(); ++j)
      EXPECT_GE(apart(used[i], used[j]), 20) << "entries " << used[i] << " and " << used[j];
  auto brightness = [&](int index) {
    auto c = colour(index);
    return c[0] + c[1] + c[2];
  };
  EXPECT_GT(brightness(kSnow), 150) << "the slope should look like snow";
}

TEST_P(HillPicture, StandardImageToolsOpenIt) {
  if (std::system("command -v identify > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "ImageMagick missing";
  const std::string command =
      "identify -format '%m %w %h' " + (Scratch() / PictureName(hill_)).string() + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char output[256] = {};
  const size_t read = std::fread(output, 1, sizeof output - 1, pipe);
  pclose(pipe);
  EXPECT_EQ(std::string(output, read), "PCX 320 200");
}

INSTANTIATE_TEST_SUITE_P(EveryHill, HillPicture, testing::Range(0, 15));

// The pictures are made by tools/hillgen: run again, it must write the supplied files byte for
// byte (nothing in it depends on the time or an unseeded random number).
TEST(HillPictureGenerator, WritesTheSuppliedPicturesAgainByteForByte) {
  namespace fs = std::filesystem;
  const fs::path tool = fs::path(testing_paths::kBinary).parent_path() / "tools/hillgen/hillgen";
  if (!fs::exists(tool)) GTEST_SKIP() << "hillgen is not built in " << tool.parent_path();
  std::string pattern = (fs::temp_directory_path() / "skyleap-hillgen-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path out = pattern;
  const std::string command = tool.string() + " " + out.string() + " > /dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  for (int hill = 0; hill < 15; ++hill) {
    const Bytes made = ReadFile(out / PictureName(hill));
    EXPECT_FALSE(made.empty()) << PictureName(hill);
    EXPECT_TRUE(made == ReadFile(fs::path(testing_paths::kAssetsDir) / PictureName(hill)))
        << PictureName(hill) << " differs from the generator's output: run make pictures";
  }
  fs::remove_all(out);
}

// A directory it cannot write into: each picture is reported by name and the exit code says so.
TEST(HillPictureGenerator, ReportsPicturesItCannotWriteAndFails) {
  namespace fs = std::filesystem;
  const fs::path tool = fs::path(testing_paths::kBinary).parent_path() / "tools/hillgen/hillgen";
  if (!fs::exists(tool)) GTEST_SKIP() << "hillgen is not built in " << tool.parent_path();
  const fs::path missing = fs::temp_directory_path() / "skyleap-hillgen-no-such-directory";
  fs::remove_all(missing);
  const std::string command = tool.string() + " " + missing.string() + " 2>&1 > /dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string errors;
  char chunk[4096];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) errors.append(chunk, got);
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  for (int hill = 0; hill < 15; ++hill)
    EXPECT_NE(errors.find("hillgen: cannot write " + (missing / PictureName(hill)).string() + "\n"),
              std::string::npos)
        << errors;
}

}  // namespace
