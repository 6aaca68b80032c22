// SPDX-License-Identifier: GPL-2.0-or-later
// The headless device's outputs: screen log snapshots of the text and the graphics screen,
// tone lines, and PNG pictures of graphics snapshots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "devices/headless/headless_device.h"
#include "pc/console.h"
#include "pc/delay.h"
#include "pc/graph.h"
#include "pc/keyboard.h"
#include "pc/speaker.h"
#include "pc/vga.h"
#include "support/in_process.h"

namespace {

namespace fs = std::filesystem;
namespace console = pc::console;

// Runs the emulated PC on a headless device and checks what that device leaves on disk. The
// fixture gives a test a fresh PC, a new temporary directory and a device that logs there. The
// test then drives the console, graphics or speaker and reads the log back as lines. Screen
// snapshots come when the program blocks for a key, so the screen tests call ReadKey before they
// look at the log.
int16_t FoundVga() { return 0; }

class HeadlessLog : public in_process::FreshPc {
 protected:
  void SetUp() override {
    in_process::FreshPc::SetUp();
    // mkdtemp replaces the six X's in place, so the string must be writable and holds the real
    // directory name afterwards.
    std::string pattern = (fs::temp_directory_path() / "skyleap-log-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    devices::headless::HeadlessOptions options;
    options.keyScript = "abc";
    options.screenLog = (dir_ / "screen.log").string();
    options.snapshotDir = dir_.string();
    pc::test::SetDevice(devices::headless::CreateHeadlessDevice(options));
  }
  void TearDown() override {
    // The PC goes down first, while the directory its device writes to still exists.
    in_process::FreshPc::TearDown();
    fs::remove_all(dir_);
  }
  std::vector<std::string> LogLines() const {
    std::ifstream in(dir_ / "screen.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  fs::path dir_;
};

TEST_F(HeadlessLog, AWaitForAKeyLogsTheWholeTextScreen) {
  console::CursorTo(3, 2);
  console::Write("Hyv\x84 s\xE1");
  EXPECT_EQ(pc::keyboard::ReadKey(), 'a');
  std::vector<std::string> lines = LogLines();
  // One heading and 25 rows, so lines[n] is screen row n, counted from 1.
  ASSERT_EQ(lines.size(), 26u);
  EXPECT_EQ(lines[0], "=== 1 text");
  // Column 3 leaves two blanks, then 7 characters and 71 blanks make 80. The code page bytes 84
  // and E1 come out as UTF-8.
  EXPECT_EQ(lines[2], "  Hyvä sß" + std::string(71, ' '));
  EXPECT_EQ(lines[1], std::string(80, ' '));
}

TEST_F(HeadlessLog, AGraphicsSnapshotReadsTheCellsAndWritesAPicture) {
  pc::graph::InstallUserDriver("VGA256", FoundVga);
  int16_t driver = 0, mode = 0;
  pc::graph::InitGraph(driver, mode, SKYLEAP_ASSETS_DIR);
  ASSERT_EQ(pc::graph::GraphResult(), 0);
  console::SetDirectVideo(false);
  console::CursorTo(2, 25);
  console::TextColour(15);
  console::Write("Ready...");
  uint8_t* frame = pc::vga::FrameBuffer();
  // Pixel row 50 lies in text row 7 (50 / 8 = 6, counted from 0), which must read as blanks.
  for (int x = 0; x < 320; ++x) frame[50 * 320 + x] = static_cast<uint8_t>(x);  // no text
  pc::keyboard::ReadKey();
  std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 26u);
  EXPECT_EQ(lines[0], "=== 1 graphics");
  EXPECT_EQ(lines[25], " Ready..." + std::string(31, ' '));
  EXPECT_EQ(lines[7], std::string(40, ' '));
  std::ifstream png(dir_ / "snapshot-001.png", std::ios::binary);
  ASSERT_TRUE(png.good());
  char header[24];
  png.read(header, sizeof header);
  EXPECT_EQ(std::string(header + 1, 3), "PNG");
  // A PNG's width and height are big-endian at bytes 16 and 20. The casts keep a byte above 127
  // from turning negative.
  auto bigEndian = [&](int at) {
    return (uint8_t(header[at]) << 24) | (uint8_t(header[at + 1]) << 16) |
           (uint8_t(header[at + 2]) << 8) | uint8_t(header[at + 3]);
  };
  EXPECT_EQ(bigEndian(16), 320);
  EXPECT_EQ(bigEndian(20), 200);
}

TEST_F(HeadlessLog, TonesAreLoggedWhenTheyEnd) {
  pc::speaker::ToneOn(2000);
  pc::delay::Wait(15);
  pc::speaker::ToneOff();
  std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "tone 2000 Hz 15 ms");
}

}  // namespace
