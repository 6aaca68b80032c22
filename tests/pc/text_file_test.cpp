// Text files as the PC's run time read and wrote them: line ends, Ctrl-Z, checked integers,
// whole-file replacement on Close and the run-time errors of failing operations.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pc/runtime.h"
#include "pc/block_file.h"
#include "pc/text_file.h"
#include "support/in_process.h"

namespace {

namespace fs = std::filesystem;
namespace rt = pc::runtime;
using in_process::EndCode;

class TextFiles : public in_process::FreshPc {
 protected:
  void SetUp() override {
    in_process::FreshPc::SetUp();
    std::string pattern = (fs::temp_directory_path() / "skyleap-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    in_process::FreshPc::TearDown();
    fs::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The files in the directory, temporaries included.
  size_t FileCount() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {})); }
  rt::TextFile Opened(const std::string& bytes) {
    Put("data", bytes);
    rt::TextFile file;
    EXPECT_EQ(rt::OpenRead(file, Path("data")), 0);
    return file;
  }

  fs::path dir_;
};

TEST_F(TextFiles, LinesEndAtCrLfLoneLfOrLoneCr) {
  rt::TextFile file = Opened("one\r\ntwo\nthree\rfour\r\n\r\nlast");
  for (const char* expected : {"one", "two", "three", "four", "", "last"}) EXPECT_EQ(rt::ReadLine(file), expected);
  EXPECT_TRUE(rt::AtEof(file));
  EXPECT_EQ(rt::ReadLine(file), "");  // at end of file: empty lines for ever
  EXPECT_EQ(rt::ReadInteger(file), 0);
}

TEST_F(TextFiles, CtrlZEndsTheFile) {
  rt::TextFile file = Opened("name\x1Arest\r\n5\r\n");
  EXPECT_FALSE(rt::AtEof(file));
  EXPECT_EQ(rt::ReadLine(file), "name");
  EXPECT_TRUE(rt::AtEof(file));
  EXPECT_EQ(rt::ReadLine(file), "");
  EXPECT_EQ(rt::ReadInteger(file), 0);
  file = Opened("  \x1A 12\r\n");
  EXPECT_EQ(rt::ReadInteger(file), 0);
}

TEST_F(TextFiles, ReadIntegerSkipsControlsAndBlanksThenTakesOneToken) {
  const struct {
    std::string bytes;
    long value;
  } cases[] = {
      {"12", 12},           {"  12  word\r\n", 12}, {"\r\n\r\n\t 7\r\n", 7},   {"\n\n-5\n", -5},
      {"+7", 7},            {"0", 0},               {"2147483647", 2147483647}, {"-2147483648", -2147483647L - 1},
      {"\x01\x1F" "3", 3},  {"", 0},                {"   \r\n  ", 0},           {"007", 7},
  };
  for (const auto& c : cases) {
    rt::TextFile file = Opened(c.bytes);
    EXPECT_EQ(rt::ReadInteger(file), c.value) << '"' << c.bytes << '"';
  }
}

TEST_F(TextFiles, ATokenThatIsNotAnIntegerIsRuntimeError106) {
  for (const char* bytes : {"12abc", "abc", "1.5", "--5", "+-5", "-", "+", "2147483648", "-2147483649",
                            "99999999999999999999", "1e3", "$1F", "12,5"}) {
    rt::TextFile file = Opened(bytes);
    EXPECT_EQ(EndCode([&] { rt::ReadInteger(file); }), 106) << '"' << bytes << '"';
  }
}

TEST_F(TextFiles, ANumberLineIsReadThenTheRestOfItsLineSkipped) {
  rt::TextFile file = Opened("  12  trailing words\r\nnext line\n");
  EXPECT_EQ(rt::ReadInteger(file), 12);
  rt::SkipLine(file);
  EXPECT_EQ(rt::ReadLine(file), "next line");
}

// A line is read a buffer at a time: its line end may fall on the seam of two buffers, and a
// line of any length gives its first 255 characters and is passed over to its end.
TEST_F(TextFiles, LinesLongerThanAStringAreCutAndTheRestPassedOver) {
  const size_t buffer = rt::kTextBufferSize;
  const struct {
    const char* what;
    std::string line;
  } cases[] = {
      {"255 characters", std::string(255, 'a')},
      {"256 characters", std::string(256, 'b')},
      {"longer than three buffers", std::string(3 * buffer + 7, 'c')},
      {"its CR the last byte of a buffer", std::string(buffer - 1, 'd')},
      {"its LF the first byte of a buffer", std::string(buffer - 2, 'e')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rt::TextFile file = Opened(c.line + "\r\nnext\r\n");
    EXPECT_EQ(rt::ReadLine(file), c.line.substr(0, rt::kMaxLineLength));
    EXPECT_EQ(rt::ReadLine(file), "next");
    EXPECT_TRUE(rt::AtEof(file));
  }
}

TEST_F(TextFiles, NumbersAreReadAcrossTheSeamOfTwoBuffersAndATokenLongerThanAStringIs106) {
  const size_t buffer = rt::kTextBufferSize;
  rt::TextFile file = Opened(std::string(buffer - 1, ' ') + "12 words" + std::string(buffer, 'w') + "\r\nname");
  EXPECT_EQ(rt::ReadInteger(file), 12);
  rt::SkipLine(file);
  EXPECT_EQ(rt::ReadLine(file), "name");
  file = Opened(std::string(254, '0') + "1");  // 255 characters: still a number
  EXPECT_EQ(rt::ReadInteger(file), 1);
  file = Opened(std::string(255, '0') + "1");
  EXPECT_EQ(EndCode([&] { rt::ReadInteger(file); }), rt::kInvalidNumericFormat);
}

// A file of hundreds of megabytes that is one line, or one run of blanks before a number, is
// read through once, and what is kept of it is no more than a string.
TEST_F(TextFiles, AGiganticLineOrRunOfBlanksIsPassedOverWithoutBeingKept) {
  constexpr off_t kSize = off_t{64} << 20;
  in_process::WriteSparseFile(Path("line"), "Jumper", kSize, "\r\n12\r\n");
  in_process::WriteSparseFile(Path("blanks"), "", kSize, "34\r\nname\r\n");
  const long before = in_process::PeakMemoryMiB();
  rt::TextFile file;
  ASSERT_EQ(rt::OpenRead(file, Path("line")), 0);
  EXPECT_EQ(rt::ReadLine(file), "Jumper" + std::string(rt::kMaxLineLength - 6, '\0'));
  EXPECT_EQ(rt::ReadInteger(file), 12);
  ASSERT_EQ(rt::OpenRead(file, Path("blanks")), 0);
  EXPECT_EQ(rt::ReadInteger(file), 34);
  rt::SkipLine(file);
  EXPECT_EQ(rt::ReadLine(file), "name");
  EXPECT_LT(in_process::PeakMemoryMiB() - before, 32) << "a file was kept whole";
}

TEST_F(TextFiles, OpenReadFailsWithAnErrorNumber) {
  rt::TextFile file;
  EXPECT_EQ(rt::OpenRead(file, Path("missing")), rt::kFileNotFound);
  EXPECT_EQ(rt::OpenRead(file, Path("nodir/missing")), rt::kFileNotFound);
  fs::create_directory(Path("folder"));
  EXPECT_NE(rt::OpenRead(file, Path("folder")), 0);
  Put("plain", "x");
  EXPECT_EQ(rt::OpenRead(file, Path("plain/below")), rt::kPathNotFound);
}

// A pipe would block the open until some writer came, and a device could be read for ever: both
// fail to open like a directory does, at once, for the data files and for the picture alike.
TEST_F(TextFiles, APipeOrADeviceInPlaceOfAFileFailsToOpenWithoutWaiting) {
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  rt::TextFile text;
  EXPECT_EQ(rt::OpenRead(text, Path("pipe")), rt::kAccessDenied);
  EXPECT_EQ(rt::OpenRead(text, "/dev/zero"), rt::kAccessDenied);
  rt::BlockFile block;
  EXPECT_EQ(rt::OpenBlock(block, Path("pipe")), rt::kAccessDenied);
  EXPECT_EQ(rt::OpenBlock(block, "/dev/zero"), rt::kAccessDenied);
}

TEST_F(TextFiles, WritingReplacesTheFileWholeAtClose) {
  Put("out", "old contents");
  rt::TextFile file;
  rt::OpenWrite(file, Path("out"));
  rt::WriteText(file, "Hobrik");
  rt::WriteLineEnd(file);
  rt::WriteInteger(file, -74);
  rt::WriteLineEnd(file);
  EXPECT_EQ(Get("out"), "old contents");  // still whole until the new one is complete
  rt::Close(file);
  EXPECT_EQ(Get("out"), "Hobrik\r\n-74\r\n");
  EXPECT_EQ(FileCount(), 1u);  // no temporary left behind
}

TEST_F(TextFiles, AProgramEndingBeforeCloseLeavesTheOldFileAndNoTemporary) {
  Put("out", "old");
  rt::TextFile file;
  rt::OpenWrite(file, Path("out"));
  rt::WriteText(file, "half");
  pc::test::ResetMachine();  // what the end of the program does with unfinished files
  EXPECT_EQ(Get("out"), "old");
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(TextFiles, CreatingInAMissingDirectoryIsRuntimeError3) {
  rt::TextFile file;
  EXPECT_EQ(EndCode([&] { rt::OpenWrite(file, Path("nodir/out")); }), rt::kPathNotFound);
  fs::create_directory(Path("folder"));
  EXPECT_EQ(EndCode([&] { rt::OpenWrite(file, Path("folder")); }), rt::kAccessDenied);
}

TEST_F(TextFiles, AFullDiskIsRuntimeError101AndTheOldFileStaysWhole) {
  Put("out", "old");
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  rt::TextFile file;
  int code = EndCode([&] {
    rt::OpenWrite(file, Path("out"));
    for (int i = 0; i < 10; ++i) rt::WriteText(file, "twenty characters...");
    rt::Close(file);
  });
  ::setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(code, rt::kDiskWriteError);
  EXPECT_EQ(Get("out"), "old");
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(TextFiles, OperationsOnAClosedFileAreRuntimeErrors) {
  rt::TextFile file;
  EXPECT_EQ(EndCode([&] { rt::ReadLine(file); }), rt::kFileNotOpen);
  EXPECT_EQ(EndCode([&] { rt::WriteText(file, "x"); }), rt::kFileNotOpen);
  EXPECT_EQ(EndCode([&] { rt::Close(file); }), rt::kFileNotOpen);
}

TEST_F(TextFiles, ThePictureIsReadAsOneBlock) {
  Put("hill00.pcx", std::string("\x0A\x05\x01\x08", 4) + std::string(96, 'p'));
  rt::BlockFile file;
  ASSERT_EQ(rt::OpenBlock(file, Path("hill00.pcx")), 0);
  EXPECT_EQ(rt::FileSize(file), 100);
  std::vector<uint8_t> buffer(100);
  rt::BlockRead(file, buffer.data(), buffer.size());
  EXPECT_EQ(buffer[0], 0x0A);
  EXPECT_EQ(buffer[99], 'p');
  rt::CloseBlock(file);
  ASSERT_EQ(rt::OpenBlock(file, Path("hill00.pcx")), 0);
  EXPECT_EQ(EndCode([&] { rt::BlockRead(file, buffer.data(), 101); }), rt::kDiskReadError);
  rt::BlockFile missing;
  EXPECT_EQ(rt::OpenBlock(missing, Path("hill99.pcx")), rt::kFileNotFound);
}

}  // namespace
