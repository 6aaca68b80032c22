// SPDX-License-Identifier: GPL-2.0-or-later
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

#include "pc/block_file.h"
#include "pc/runtime.h"
#include "pc/text_file.h"
#include "support/in_process.h"

namespace {

namespace fs = std::filesystem;
namespace runtime = pc::runtime;
using in_process::EndCode;

// Each test gets an empty directory of its own, so FileCount sees just what that test made. Put
// and Get move raw bytes through the standard streams, which checks the run time's reading and
// writing against something other than itself.
class TextFiles : public in_process::FreshPc {
 protected:
  void SetUp() override {
    in_process::FreshPc::SetUp();
    // mkdtemp overwrites the six X's in place with a unique suffix, so it needs a writable string,
    // which afterwards names the new directory.
    std::string pattern = (fs::temp_directory_path() / "skyleap-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // The base is torn down first, while the directory that open files may still point into
    // exists.
    in_process::FreshPc::TearDown();
    fs::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Put(const std::string& name, const std::string& bytes) const {
    // Binary mode keeps CR, LF and Ctrl-Z as given. The unnamed stream is destroyed at the end of
    // the statement, so the bytes are in the file before the next call opens it.
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The files in the directory, temporaries included.
  size_t FileCount() const {
    // The empty braces make a default directory_iterator, which is the end of the listing.
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }
  // Each call overwrites the same file "data", so a TextFile from an earlier call should not be
  // read any further.
  runtime::TextFile Opened(const std::string& bytes) {
    Put("data", bytes);
    runtime::TextFile file;
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a function returning
    // a file cannot do.
    EXPECT_EQ(runtime::OpenRead(file, Path("data")), 0);
    return file;
  }

  fs::path dir_;
};

TEST_F(TextFiles, LinesEndAtCrLfLoneLfOrLoneCr) {
  // CR LF is one line end, not two, so the single empty line comes from the second CR LF after
  // "four". The last line needs no line end.
  runtime::TextFile file = Opened("one\r\ntwo\nthree\rfour\r\n\r\nlast");
  for (const char* expected : {"one", "two", "three", "four", "", "last"})
    EXPECT_EQ(runtime::ReadLine(file), expected);
  EXPECT_TRUE(runtime::AtEof(file));
  EXPECT_EQ(runtime::ReadLine(file), "");  // at end of file: empty lines for ever
  EXPECT_EQ(runtime::ReadInteger(file), 0);
}

TEST_F(TextFiles, CtrlZEndsTheFile) {
  runtime::TextFile file = Opened("name\x1Arest\r\n5\r\n");
  EXPECT_FALSE(runtime::AtEof(file));
  EXPECT_EQ(runtime::ReadLine(file), "name");
  // The end is reported although bytes follow the mark; the 5 on the next line is out of reach.
  EXPECT_TRUE(runtime::AtEof(file));
  EXPECT_EQ(runtime::ReadLine(file), "");
  EXPECT_EQ(runtime::ReadInteger(file), 0);
  // The mark also stops the skipping of blanks: the 12 behind it is not found, and a missing
  // number gives 0 instead of an error.
  file = Opened("  \x1A 12\r\n");
  EXPECT_EQ(runtime::ReadInteger(file), 0);
}

TEST_F(TextFiles, ReadIntegerSkipsControlsAndBlanksThenTakesOneToken) {
  // The bytes before "3" stand in a literal of their own because \x1F3 would be taken as one
  // escape. The lowest value is written as -2147483647L - 1 because a C++ literal has no sign, and
  // 2147483648 alone does not fit 32 bits. Input without a token gives 0.
  const struct {
    std::string bytes;
    long value;
  } cases[] = {
      {"12", 12},
      {"  12  word\r\n", 12},
      {"\r\n\r\n\t 7\r\n", 7},
      {"\n\n-5\n", -5},
      {"+7", 7},
      {"0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647L - 1},
      {"\x01\x1F"
       "3",
       3},
      {"", 0},
      {"   \r\n  ", 0},
      {"007", 7},
  };
  for (const auto& c : cases) {
    runtime::TextFile file = Opened(c.bytes);
    EXPECT_EQ(runtime::ReadInteger(file), c.value) << '"' << c.bytes << '"';
  }
}

TEST_F(TextFiles, ATokenThatIsNotAnIntegerIsRuntimeError106) {
  // A token must be a number to its end: "12abc" is refused, not read as 12. 2147483648 and
  // -2147483649 are one past either end of the 32-bit range.
  for (const char* bytes : {"12abc", "abc", "1.5", "--5", "+-5", "-", "+", "2147483648",
                            "-2147483649", "99999999999999999999", "1e3", "$1F", "12,5"}) {
    runtime::TextFile file = Opened(bytes);
    EXPECT_EQ(EndCode([&] { runtime::ReadInteger(file); }), 106) << '"' << bytes << '"';
  }
}

TEST_F(TextFiles, ANumberLineIsReadThenTheRestOfItsLineSkipped) {
  // ReadInteger stops behind its token, so without SkipLine the next ReadLine would return the
  // trailing words.
  runtime::TextFile file = Opened("  12  trailing words\r\nnext line\n");
  EXPECT_EQ(runtime::ReadInteger(file), 12);
  runtime::SkipLine(file);
  EXPECT_EQ(runtime::ReadLine(file), "next line");
}

// A line is read a buffer at a time: its line end may fall on the seam of two buffers, and a
// line of any length gives its first 255 characters and is passed over to its end.
TEST_F(TextFiles, LinesLongerThanAStringAreCutAndTheRestPassedOver) {
  // With buffer - 1 characters the line fills offsets 0 to buffer - 2, the CR takes offset buffer
  // - 1 and the LF opens the next buffer. A reader that forgot the CR at the seam would return an
  // extra empty line before "next".
  const size_t buffer = runtime::kTextBufferSize;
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
    runtime::TextFile file = Opened(c.line + "\r\nnext\r\n");
    // substr leaves a line of up to 255 characters whole and cuts a longer one, so one expectation
    // serves every case: 256 characters lose one. The next line then shows that the cut part was
    // consumed.
    EXPECT_EQ(runtime::ReadLine(file), c.line.substr(0, runtime::kMaxLineLength));
    EXPECT_EQ(runtime::ReadLine(file), "next");
    EXPECT_TRUE(runtime::AtEof(file));
  }
}

TEST_F(TextFiles, NumbersAreReadAcrossTheSeamOfTwoBuffersAndATokenLongerThanAStringIs106) {
  const size_t buffer = runtime::kTextBufferSize;
  // buffer - 1 blanks put the 1 in the last byte of the first buffer and the 2 in the first byte
  // of the second. The run of w's is a whole buffer long, so SkipLine has to cross a seam as well.
  runtime::TextFile file =
      Opened(std::string(buffer - 1, ' ') + "12 words" + std::string(buffer, 'w') + "\r\nname");
  EXPECT_EQ(runtime::ReadInteger(file), 12);
  runtime::SkipLine(file);
  EXPECT_EQ(runtime::ReadLine(file), "name");
  file = Opened(std::string(254, '0') + "1");  // 255 characters: still a number
  EXPECT_EQ(runtime::ReadInteger(file), 1);
  // One more zero makes 256 characters. The value is still 1; it is the length that is refused.
  file = Opened(std::string(255, '0') + "1");
  EXPECT_EQ(EndCode([&] { runtime::ReadInteger(file); }), runtime::kInvalidNumericFormat);
}

// A file of hundreds of megabytes that is one line, or one run of blanks before a number, is
// read through once, and what is kept of it is no more than a string.
TEST_F(TextFiles, AGiganticLineOrRunOfBlanksIsPassedOverWithoutBeingKept) {
  // 64 MiB, twice the growth in memory that the last expectation allows.
  constexpr off_t kSize = off_t{64} << 20;
  in_process::WriteSparseFile(Path("line"), "Jumper", kSize, "\r\n12\r\n");
  in_process::WriteSparseFile(Path("blanks"), "", kSize, "34\r\nname\r\n");
  // Taken after the files are written, so that the growth measured is that of reading them.
  const long before = in_process::PeakMemoryMiB();
  runtime::TextFile file;
  ASSERT_EQ(runtime::OpenRead(file, Path("line")), 0);
  // The hole reads as NULs, which count as characters of the line: 6 of "Jumper" and 255 - 6 = 249
  // NULs. The others are passed over up to the CR LF in the tail, which leaves 12 as the next
  // number.
  EXPECT_EQ(runtime::ReadLine(file), "Jumper" + std::string(runtime::kMaxLineLength - 6, '\0'));
  EXPECT_EQ(runtime::ReadInteger(file), 12);
  ASSERT_EQ(runtime::OpenRead(file, Path("blanks")), 0);
  // Before a number the same NULs are skipped, as other control characters are.
  EXPECT_EQ(runtime::ReadInteger(file), 34);
  runtime::SkipLine(file);
  EXPECT_EQ(runtime::ReadLine(file), "name");
  EXPECT_LT(in_process::PeakMemoryMiB() - before, 32) << "a file was kept whole";
}

TEST_F(TextFiles, OpenReadFailsWithAnErrorNumber) {
  runtime::TextFile file;
  EXPECT_EQ(runtime::OpenRead(file, Path("missing")), runtime::kFileNotFound);
  // For reading, a missing directory counts as a missing file. A path that leads through a plain
  // file gives kPathNotFound, as in the last case here.
  EXPECT_EQ(runtime::OpenRead(file, Path("nodir/missing")), runtime::kFileNotFound);
  fs::create_directory(Path("folder"));
  EXPECT_NE(runtime::OpenRead(file, Path("folder")), 0);
  Put("plain", "x");
  EXPECT_EQ(runtime::OpenRead(file, Path("plain/below")), runtime::kPathNotFound);
}

// A pipe would block the open until some writer came, and a device could be read for ever: both
// fail to open like a directory does, at once, for the data files and for the picture alike.
TEST_F(TextFiles, APipeOrADeviceInPlaceOfAFileFailsToOpenWithoutWaiting) {
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  runtime::TextFile text;
  EXPECT_EQ(runtime::OpenRead(text, Path("pipe")), runtime::kAccessDenied);
  EXPECT_EQ(runtime::OpenRead(text, "/dev/zero"), runtime::kAccessDenied);
  runtime::BlockFile block;
  EXPECT_EQ(runtime::OpenBlock(block, Path("pipe")), runtime::kAccessDenied);
  EXPECT_EQ(runtime::OpenBlock(block, "/dev/zero"), runtime::kAccessDenied);
}

TEST_F(TextFiles, WritingReplacesTheFileWholeAtClose) {
  Put("out", "old contents");
  runtime::TextFile file;
  runtime::OpenWrite(file, Path("out"));
  // Neither WriteText nor WriteInteger ends the line; each WriteLineEnd adds a CR LF.
  runtime::WriteText(file, "Hobrik");
  runtime::WriteLineEnd(file);
  runtime::WriteInteger(file, -74);
  runtime::WriteLineEnd(file);
  EXPECT_EQ(Get("out"), "old contents");  // still whole until the new one is complete
  runtime::Close(file);
  EXPECT_EQ(Get("out"), "Hobrik\r\n-74\r\n");
  EXPECT_EQ(FileCount(), 1u);  // no temporary left behind
}

TEST_F(TextFiles, AProgramEndingBeforeCloseLeavesTheOldFileAndNoTemporary) {
  Put("out", "old");
  runtime::TextFile file;
  runtime::OpenWrite(file, Path("out"));
  runtime::WriteText(file, "half");
  pc::test::ResetMachine();  // what the end of the program does with unfinished files
  EXPECT_EQ(Get("out"), "old");
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(TextFiles, CreatingInAMissingDirectoryIsRuntimeError3) {
  runtime::TextFile file;
  // Creating tells a missing directory from a missing file, unlike OpenRead, which reports
  // kFileNotFound for both.
  EXPECT_EQ(EndCode([&] { runtime::OpenWrite(file, Path("nodir/out")); }), runtime::kPathNotFound);
  fs::create_directory(Path("folder"));
  EXPECT_EQ(EndCode([&] { runtime::OpenWrite(file, Path("folder")); }), runtime::kAccessDenied);
}

TEST_F(TextFiles, AFullDiskIsRuntimeError101AndTheOldFileStaysWhole) {
  Put("out", "old");
  // Writing past the file size limit raises SIGXFSZ, which ends the process by default. With the
  // signal ignored the write fails with an error that the run time can turn into its own.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Just the soft limit is lowered, so the old value can be restored without privileges. One text
  // of 20 characters already exceeds 16 bytes.
  small.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  runtime::TextFile file;
  // The writes and Close share one call, as buffered text may meet the limit at either. EndCode
  // catches the end of the program, so the limit is restored before anything is checked.
  int code = EndCode([&] {
    runtime::OpenWrite(file, Path("out"));
    for (int i = 0; i < 10; ++i) runtime::WriteText(file, "twenty characters...");
    runtime::Close(file);
  });
  ::setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(code, runtime::kDiskWriteError);
  EXPECT_EQ(Get("out"), "old");
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(TextFiles, OperationsOnAClosedFileAreRuntimeErrors) {
  // A default-constructed TextFile counts as closed.
  runtime::TextFile file;
  EXPECT_EQ(EndCode([&] { runtime::ReadLine(file); }), runtime::kFileNotOpen);
  EXPECT_EQ(EndCode([&] { runtime::WriteText(file, "x"); }), runtime::kFileNotOpen);
  EXPECT_EQ(EndCode([&] { runtime::Close(file); }), runtime::kFileNotOpen);
}

TEST_F(TextFiles, ThePictureIsReadAsOneBlock) {
  // 4 header bytes and 96 of filler make the 100 that FileSize must report.
  Put("hill00.pcx", std::string("\x0A\x05\x01\x08", 4) + std::string(96, 'p'));
  runtime::BlockFile file;
  ASSERT_EQ(runtime::OpenBlock(file, Path("hill00.pcx")), 0);
  EXPECT_EQ(runtime::FileSize(file), 100);
  std::vector<uint8_t> buffer(100);
  runtime::BlockRead(file, buffer.data(), buffer.size());
  EXPECT_EQ(buffer[0], 0x0A);
  EXPECT_EQ(buffer[99], 'p');
  runtime::CloseBlock(file);
  // Opened again to read from the start. A file of 100 bytes cannot give 101, and a short read
  // ends the program instead of returning fewer bytes.
  ASSERT_EQ(runtime::OpenBlock(file, Path("hill00.pcx")), 0);
  EXPECT_EQ(EndCode([&] { runtime::BlockRead(file, buffer.data(), 101); }),
            runtime::kDiskReadError);
  runtime::BlockFile missing;
  EXPECT_EQ(runtime::OpenBlock(missing, Path("hill99.pcx")), runtime::kFileNotFound);
}

}  // namespace
