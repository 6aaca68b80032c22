// SPDX-License-Identifier: GPL-2.0-or-later
// A disk that fails while the game reads: strace makes one read of one file fail with EIO. A
// data file or a hill picture that cannot be read is run-time error 100, the driver file the
// graphics I/O error (exit code 1); the game ends on the text screen with that one line and
// writes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hardening_run.h"
#include "pc/graph.h"

namespace {

const std::string kReadError = "Runtime error 100: disk read error";

class FailingRead : public testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = hardening::WhyStraceCannotRun(); !why.empty()) GTEST_SKIP() << why;
  }
};

TEST_F(FailingRead, EndsWithItsOwnErrorOnTheTextScreenAndSavesNothing) {
  const std::string practiceJumpThenExit = "3\n \n<esc><esc>8\n";
  // One name line longer than a read takes, so that the file is read in several goes.
  std::vector<std::string> longTopTen = hardening::TopTenLines();
  longTopTen[0] = std::string(40000, 'n');
  struct Case {
    const char* what;
    std::string file;
    int nthRead;  // of that file
    std::vector<std::string> args;
    std::string keys;
    int exitCode;
    std::string message;
    std::string topTen = hardening::Crlf(hardening::TopTenLines());
  };
  const std::vector<Case> cases = {
      {"topten.hob", "topten.hob", 1, {}, "8\n", 100, kReadError},
      {"topten.hob after its first part",
       "topten.hob",
       2,
       {},
       "8\n",
       100,
       kReadError,
       hardening::Crlf(longTopTen)},
      {"config.hob", "config.hob", 1, {}, "8\n", 100, kReadError},
      // -l measures the speed at start-up, on the graphics screen.
      {"the driver file",
       "VGA256.BGI",
       1,
       {"-l"},
       "8\n",
       1,
       "Graphics error: " + pc::graph::GraphErrorMsg(pc::graph::grIoError)},
      {"the hill picture", "hill00.pcx", 1, {}, practiceJumpThenExit, 100, kReadError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const e2e::GameDir dir;
    dir.Write("topten.hob", c.topTen);
    dir.Write("config.hob", hardening::Crlf(hardening::ConfigLines()));
    const hardening::Files before = hardening::FilesIn(dir.Path());
    hardening::WrappedRun options = hardening::Keys(c.keys);
    options.args = c.args;
    options.env["ASAN_OPTIONS"] = "exitcode=86:detect_leaks=0";  // the leak check cannot run traced
    options.wrapper = {"strace",
                       "-f",
                       "-qq",
                       "-o",
                       "/dev/null",
                       "-P",
                       (dir.Path() / c.file).string(),
                       "-e",
                       "trace=read",
                       "-e",
                       "inject=read:error=EIO:when=" + std::to_string(c.nthRead),
                       "{binary}"};
    const hardening::Outcome run = hardening::Run(dir, options);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.standardOutput;
    EXPECT_NE(run.standardOutput.find(c.message), std::string::npos) << run.standardOutput;
    EXPECT_EQ(run.standardOutput.find("Kuka on hukannut"), std::string::npos)
        << "reported as a missing file";
    ASSERT_FALSE(run.snapshots.empty());
    EXPECT_FALSE(run.snapshots.back().graphics) << "the game ended on the graphics screen";
    EXPECT_EQ(hardening::Differences(hardening::FilesIn(dir.Path()), before),
              std::vector<std::string>{})
        << "the game wrote files";
  }
}

// A driver file that is there but may not be read is no missing file, and no path the player
// could type would mend it: the graphics I/O error ends the game, without the path prompt.
TEST(UnreadableDriverFile, EndsWithTheGraphicsIoErrorWithoutAskingForAPath) {
  const e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Hobrik"}, 20));
  hardening::WrappedRun options = hardening::Keys("8\n");
  options.args = {"-l"};  // the speed is measured at start-up, on the graphics screen
  std::string why;
  if (!hardening::AsUnprivilegedPlayer(dir, {}, options, why)) GTEST_SKIP() << why;
  std::filesystem::permissions(dir.Path() / "VGA256.BGI", std::filesystem::perms::none);
  const hardening::Files before = hardening::FilesIn(dir.Path());
  const hardening::Outcome run = hardening::Run(dir, options);
  std::filesystem::permissions(dir.Path() / "VGA256.BGI", std::filesystem::perms::owner_all);
  EXPECT_EQ(run.exitCode, 1) << run.standardOutput;
  EXPECT_NE(
      run.standardOutput.find("Graphics error: " + pc::graph::GraphErrorMsg(pc::graph::grIoError)),
      std::string::npos)
      << run.standardOutput;
  EXPECT_FALSE(run.Shows("Enter full path to BGI driver")) << "the path prompt came up";
  EXPECT_EQ(hardening::Differences(hardening::FilesIn(dir.Path()), before),
            std::vector<std::string>{});
}

}  // namespace
