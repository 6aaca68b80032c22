// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics library: detection through the user driver, the driver file's checks, the
// mode's default colour table, Close back to the text screen, and the shipped driver file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "pc/console.h"
#include "pc/driver_file.h"
#include "pc/graph.h"
#include "pc/vga.h"
#include "support/in_process.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;
namespace graph = pc::graph;
namespace df = pc::driver_file;

// Checks how graphics mode is entered and left, which driver files are accepted, and the default
// palette. Each Graph test has its own temporary directory, where PutDriver places a driver file,
// good or damaged. Init then registers Detect, starts graphics with that path and returns the
// result code. This variable is what Detect answers, so a test that wants detection to fail must
// change it before calling Init; SetUp puts it back to 0. The last two tests need no directory and
// look at the palette and the shipped file directly.
int16_t detectResult = 0;
int16_t Detect() { return detectResult; }

class Graph : public in_process::FreshPc {
 protected:
  void SetUp() override {
    in_process::FreshPc::SetUp();
    detectResult = 0;
    // mkdtemp replaces the six X's in place, so the path must be a writable string, and it holds
    // the real directory name afterwards.
    std::string pattern = (fs::temp_directory_path() / "skyleap-graph-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    in_process::FreshPc::TearDown();
    fs::remove_all(dir_);
  }
  // Opening the stream empties an existing file, so a short driver can follow a longer one under
  // the same name. The stream closes on return, which puts the bytes in the file before Init reads
  // it.
  void PutDriver(const std::vector<uint8_t>& bytes,
                 const std::string& name = graph::kDriverFileName) {
    std::ofstream out(dir_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // Driver 0 asks InitGraph to detect the driver, so the registration has to come first. Calling
  // this repeatedly in one test is fine, as the same name keeps its number.
  int16_t Init(const std::string& path) {
    graph::InstallUserDriver("VGA256", Detect);
    int16_t driver = 0, mode = 0;
    graph::InitGraph(driver, mode, path);
    return graph::GraphResult();
  }
  fs::path dir_;
};

// The first attempt has no registered driver at all. The second has one and a valid file, so only
// the negative detection result can stop it.
TEST_F(Graph, WithoutADetectedDriverNothingIsFound) {
  int16_t driver = 0, mode = 0;
  graph::InitGraph(driver, mode, "");
  EXPECT_EQ(graph::GraphResult(), graph::grNotDetected);
  detectResult = -11;
  PutDriver(df::Build());
  EXPECT_EQ(Init(dir_.string()), graph::grNotDetected);
  EXPECT_FALSE(graph::GraphicsActive());
}

// A directory that does not exist gives the same code as one without the file.
TEST_F(Graph, AMissingDriverFileIsMinus3) {
  EXPECT_EQ(Init(dir_.string()), graph::grFileNotFound);
  EXPECT_EQ(Init((dir_ / "nodir").string()), graph::grFileNotFound);
  EXPECT_FALSE(graph::GraphicsActive());
}

TEST_F(Graph, AFileThatIsNoValidDriverIsMinus4) {
  std::vector<uint8_t> good = df::Build();
  // Works on a copy, so each damaged file differs from the good one in a single byte.
  auto changed = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> bytes = good;
    bytes[at] = value;
    return bytes;
  };
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  // Besides the damaged bytes there are three wrong lengths: empty, cut off after 400 bytes, and
  // one byte too long. The XORs flip one bit, so those bytes differ from the good ones whatever
  // their value.
  const std::vector<std::vector<uint8_t>> bad = {
      {},
      std::vector<uint8_t>(good.begin(), good.begin() + 400),
      longer,
      changed(0, 'X'),                // signature
      changed(8, 2),                  // version
      changed(24 + 5, good[29] ^ 1),  // a palette byte: the checksum no longer fits
      changed(good.size() - 1, good.back() ^ 0x80),
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    PutDriver(bad[i]);
    EXPECT_EQ(Init(dir_.string()), graph::grInvalidDriver) << "case " << i;
    EXPECT_FALSE(graph::GraphicsActive());
  }
}

// Only the driver's size and one byte more are read: a file of gigabytes is refused as soon
// as that byte is there, and costs no more memory than the right file.
TEST_F(Graph, AGiantDriverFileIsRefusedWithoutBeingReadWhole) {
  const std::vector<uint8_t> good = df::Build();
  const std::string path = (dir_ / graph::kDriverFileName).string();
  // The file starts with a complete valid driver and has one more byte 2 GiB in. Its beginning
  // alone would pass, so the refusal has to come from the length.
  in_process::WriteSparseFile(path, std::string(good.begin(), good.end()), off_t{2} << 30, "x");
  // Peak memory never goes down, so it is taken before Init and only the growth is compared.
  // Reading the whole file into memory would add about 2048 MiB, far over the 16 allowed.
  const long before = in_process::PeakMemoryMiB();
  EXPECT_EQ(Init(dir_.string()), graph::grInvalidDriver);
  EXPECT_LT(in_process::PeakMemoryMiB() - before, 16) << "the driver file was read whole";
  EXPECT_FALSE(graph::GraphicsActive());
}

TEST_F(Graph, InitialisingClearsTheScreenAndSetsTheDefaultColours) {
  PutDriver(df::Build());
  // Leaves a pixel and a changed colour behind, so that the clearing and the palette load have
  // something to overwrite. The DAC is also left inside entry 1: a load that did not set the write
  // index itself would put the table in the wrong place.
  pc::vga::FrameBuffer()[100] = 5;
  pc::vga::PortOut(pc::vga::kDacWriteIndex, 1);
  pc::vga::PortOut(pc::vga::kDacData, 9);
  graph::InstallUserDriver("VGA256", Detect);
  // Both variables are changed by InitGraph: driver 0 becomes the registered number, 10 or above,
  // and mode 7 becomes 0.
  int16_t driver = 0, mode = 7;
  graph::InitGraph(driver, mode, dir_.string() + "/");
  ASSERT_EQ(graph::GraphResult(), graph::grOk);
  EXPECT_TRUE(graph::GraphicsActive());
  EXPECT_GE(driver, 10);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(pc::vga::FrameBuffer()[100], 0);
  df::Palette expected = df::DefaultVgaPalette();
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), pc::vga::Palette()));
}

// The file name is in lower case and the path ends in a backslash, yet the file must be found on a
// file system that may tell the cases apart.
TEST_F(Graph, TheDriverFileIsFoundInAnySpellingAndWithADosPath) {
  PutDriver(df::Build(), "vga256.bgi");
  std::string dosPath = dir_.string() + "\\";
  EXPECT_EQ(Init(dosPath), graph::grOk);
}

// With direct video off, "drawn" goes to the graphics screen, so row 1 must still hold only
// "before" after the close.
TEST_F(Graph, CloseReturnsToTheTextScreenAsItWas) {
  pc::console::Write("before");
  PutDriver(df::Build());
  ASSERT_EQ(Init(dir_.string()), graph::grOk);
  pc::console::SetDirectVideo(false);
  pc::console::Write("drawn");
  graph::CloseGraph();
  EXPECT_FALSE(graph::GraphicsActive());
  EXPECT_EQ(pc::test::TextRow(1), "before");
  graph::CloseGraph();  // not initialised: nothing
  EXPECT_EQ(pc::test::TextRow(1), "before");
}

// Driver names are compared without regard to case; a different name gets a number of its own.
TEST_F(Graph, RegisteringAgainKeepsTheDriverNumber) {
  int16_t first = graph::InstallUserDriver("VGA256", Detect);
  EXPECT_EQ(graph::InstallUserDriver("vga256", Detect), first);
  EXPECT_NE(graph::InstallUserDriver("OTHER", Detect), first);
}

TEST_F(Graph, ErrorMessagesAndTheAdapter) {
  EXPECT_EQ(graph::DetectAdapter(), graph::kAdapterVga);
  for (int16_t code : {graph::grNotDetected, graph::grFileNotFound, graph::grInvalidDriver,
                       graph::grError, graph::grIoError})
    EXPECT_FALSE(graph::GraphErrorMsg(code).empty());
  EXPECT_NE(graph::GraphErrorMsg(graph::grIoError), graph::GraphErrorMsg(graph::grInvalidDriver));
  EXPECT_NE(graph::GraphErrorMsg(graph::grFileNotFound),
            graph::GraphErrorMsg(graph::grInvalidDriver));
}

TEST(DefaultPalette, IsTheVgaBiosTable) {
  df::Palette p = df::DefaultVgaPalette();
  // Each entry is three consecutive bytes, red, green and blue, from 0 to 63: entry 6 is at bytes
  // 18 to 20.
  auto entry = [&](int i) { return std::array<int, 3>{p[i * 3], p[i * 3 + 1], p[i * 3 + 2]}; };
  EXPECT_EQ(entry(1), (std::array<int, 3>{0, 0, 42}));
  EXPECT_EQ(entry(6), (std::array<int, 3>{42, 21, 0}));
  EXPECT_EQ(entry(11), (std::array<int, 3>{21, 63, 63}));
  EXPECT_EQ(entry(15), (std::array<int, 3>{63, 63, 63}));
  EXPECT_EQ(entry(16), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(entry(23), (std::array<int, 3>{24, 24, 24}));
  // From 32 to 48 every fourth entry is a full hue: blue, magenta, red, yellow, green.
  EXPECT_EQ(entry(32), (std::array<int, 3>{0, 0, 63}));
  EXPECT_EQ(entry(36), (std::array<int, 3>{63, 0, 63}));
  EXPECT_EQ(entry(40), (std::array<int, 3>{63, 0, 0}));
  EXPECT_EQ(entry(44), (std::array<int, 3>{63, 63, 0}));
  EXPECT_EQ(entry(48), (std::array<int, 3>{0, 63, 0}));
  EXPECT_EQ(entry(55), (std::array<int, 3>{0, 16, 63}));
  EXPECT_EQ(entry(56), (std::array<int, 3>{31, 31, 63}));
  // The colour groups are 72 entries long, so 104 and 176 are the blue of entry 32 again, darker
  // each time: 63, 28, 16.
  EXPECT_EQ(entry(104), (std::array<int, 3>{0, 0, 28}));
  EXPECT_EQ(entry(176), (std::array<int, 3>{0, 0, 16}));
  EXPECT_EQ(entry(247), (std::array<int, 3>{11, 12, 16}));
  EXPECT_EQ(entry(248), (std::array<int, 3>{0, 0, 0}));
}

// The comparison is byte for byte, so a change to what Build produces also needs a newly generated
// asset. A file that cannot be opened reads as empty and fails here.
TEST(DriverFile, TheShippedFileIsTheOneTheGeneratorWrites) {
  std::ifstream in(fs::path(testing_paths::kAssetsDir) / pc::graph::kDriverFileName,
                   std::ios::binary);
  // The inner parentheses keep this from being parsed as a function declaration.
  std::vector<uint8_t> shipped((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
  EXPECT_EQ(shipped, df::Build());
  df::Palette palette{};
  EXPECT_TRUE(df::Parse(shipped, palette));
}

}  // namespace
