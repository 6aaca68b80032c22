// SPDX-License-Identifier: GPL-2.0-or-later
// Damaged hill pictures and driver files, and odd key scripts, through the real binary: a
// picture or driver that cannot be used ends the game on the text screen with its message and
// saves nothing; a key script's unknown names are typed as the text they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "hardening_run.h"
#include "pc/graph.h"

namespace {

namespace graph = pc::graph;

// Free practice on the first hill; at "Ready..." give up the jump, leave it, and exit.
const std::string kPracticeJumpThenExit = "3\n \n<esc><esc>8\n";
const std::string kIncomplete = "Hill picture hill00.pcx ends before its picture is complete.";
const std::string kOversized =
    "Hill picture hill00.pcx is larger than 12000 bytes and cannot be shown.";
const std::string kNotFound =
    "Hill picture hill00.pcx not found.\nMinnes helvettiin se on hukkunut, H\u00c4H?";

std::string RandomBytes(size_t length, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(length, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

// The supplied config, calibrated, so that start-up does not enter graphics by itself.
void UseCalibratedConfig(const e2e::GameDir& dir) {
  dir.Write("config.hob", e2e::ConfigFile({"Hobrik"}, 20));
}

void ExpectRefusedAndNothingSaved(const e2e::GameDir& dir, const hardening::Files& before,
                                  const hardening::Outcome& run, int exitCode,
                                  const std::string& message) {
  EXPECT_EQ(run.exitCode, exitCode) << run.standardOutput;
  EXPECT_NE(run.standardOutput.find(message), std::string::npos) << run.standardOutput;
  ASSERT_FALSE(run.snapshots.empty());
  EXPECT_FALSE(run.snapshots.back().graphics) << "the game ended on the graphics screen";
  EXPECT_EQ(hardening::Differences(hardening::FilesIn(dir.Path()), before),
            std::vector<std::string>{})
      << "the game wrote files it was not asked to";
}

TEST(DamagedHillPicture, EndsOnTheTextScreenSayingWhyAndSavesNothing) {
  const std::string picture = e2e::GameDir().Read("hill00.pcx");
  ASSERT_GT(picture.size(), 1000u);
  struct Case {
    std::string what, bytes, message;
  };
  const std::vector<Case> cases = {
      {"empty", "", kIncomplete},
      {"one byte", picture.substr(0, 1), kIncomplete},
      {"the header only", picture.substr(0, 128), kIncomplete},
      {"the header and one byte", picture.substr(0, 129), kIncomplete},
      {"half the file", picture.substr(0, picture.size() / 2), kIncomplete},
      {"no palette marker nor palette", picture.substr(0, picture.size() - 769), kIncomplete},
      {"the palette one byte short", picture.substr(0, picture.size() - 1), kIncomplete},
      {"oversized, its pixels running past the buffer",
       std::string(128, '\0') + std::string(20000, '\x01'), kOversized},
      {"oversized garbage without runs",
       [] {
         std::string bytes = RandomBytes(40000, 1);
         for (char& c : bytes) c = static_cast<char>(static_cast<unsigned char>(c) % 192);
         return bytes;
       }(),
       kOversized},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const e2e::GameDir dir;
    UseCalibratedConfig(dir);
    dir.Write("hill00.pcx", c.bytes);
    const hardening::Files before = hardening::FilesIn(dir.Path());
    const hardening::Outcome run = hardening::Run(dir, hardening::Keys(kPracticeJumpThenExit));
    ExpectRefusedAndNothingSaved(dir, before, run, 0, c.message);
    EXPECT_FALSE(run.Shows("Ready...")) << "the jump went on";
  }
}

TEST(DamagedHillPicture, ADirectoryInItsPlaceIsAMissingPicture) {
  const e2e::GameDir dir;
  UseCalibratedConfig(dir);
  dir.Remove("hill00.pcx");
  std::filesystem::create_directory(dir.Path() / "hill00.pcx");
  const hardening::Files before = hardening::FilesIn(dir.Path());
  const hardening::Outcome run = hardening::Run(dir, hardening::Keys(kPracticeJumpThenExit));
  ExpectRefusedAndNothingSaved(dir, before, run, 0, kNotFound);
}

// Garbage that happens to decode is shown like any picture; what does not decode is refused.
// Either way the game stays within its buffers (the sanitizers watch) and ends as it should.
TEST(DamagedHillPicture, GarbageIsShownOrRefusedNeverMore) {
  int shown = 0, refused = 0;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const e2e::GameDir dir;
    UseCalibratedConfig(dir);
    // Run bytes (192 and up) are frequent enough in random bytes that most of these decode.
    dir.Write("hill00.pcx", RandomBytes(6000 + 500 * seed, seed));
    const hardening::Outcome run = hardening::Run(dir, hardening::Keys(kPracticeJumpThenExit));
    if (run.Shows("Ready...")) {
      ++shown;
      EXPECT_EQ(run.exitCode, 0) << run.standardOutput;
    } else {
      ++refused;
      EXPECT_EQ(run.exitCode, 0) << run.standardOutput;
      EXPECT_NE(run.standardOutput.find(kIncomplete), std::string::npos) << run.standardOutput;
    }
  }
  EXPECT_GT(shown, 0);
  EXPECT_GT(refused, 0);
}

TEST(DamagedDriverFile, EndsWithExitCode1OnTheTextScreenAndSavesNothing) {
  const std::string driver = e2e::GameDir().Read("VGA256.BGI");
  std::string wrongSignature = driver;
  wrongSignature[0] = 'X';
  std::string wrongMode = driver;
  wrongMode[10] ^= 1;  // the width
  struct Case {
    std::string what, bytes;
  };
  const std::vector<Case> cases = {
      {"empty", ""},
      {"wrong signature", wrongSignature},
      {"another mode", wrongMode},
      {"truncated to its signature", driver.substr(0, 8)},
      {"truncated by one byte", driver.substr(0, driver.size() - 1)},
      {"one byte too long", driver + "x"},
      {"garbage of the right size", RandomBytes(driver.size(), 7)},
  };
  const std::string message = "Graphics error: " + graph::GraphErrorMsg(graph::grInvalidDriver);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const e2e::GameDir dir;
    UseCalibratedConfig(dir);
    dir.Write("VGA256.BGI", c.bytes);
    const hardening::Files before = hardening::FilesIn(dir.Path());
    // -l measures the speed at start-up, on the graphics screen.
    hardening::WrappedRun options = hardening::Keys("8\n");
    options.args = {"-l"};
    const hardening::Outcome run = hardening::Run(dir, options);
    ExpectRefusedAndNothingSaved(dir, before, run, 1, message);
    EXPECT_FALSE(run.Shows("Your choice:")) << "the game went on to the menu";
  }
}

TEST(DamagedDriverFile, ADirectoryInItsPlaceIsAMissingDriverAndThePromptAsks) {
  const e2e::GameDir dir;
  UseCalibratedConfig(dir);
  dir.Remove("VGA256.BGI");
  std::filesystem::create_directory(dir.Path() / "VGA256.BGI");
  const hardening::Files before = hardening::FilesIn(dir.Path());
  hardening::WrappedRun options = hardening::Keys("");  // nobody answers the prompt
  options.args = {"-l"};
  const hardening::Outcome run = hardening::Run(dir, options);
  EXPECT_EQ(run.exitCode, 255) << run.standardOutput;
  EXPECT_TRUE(run.Shows("Enter full path to BGI driver or type <Ctrl-Break> to quit:"))
      << run.standardOutput;
  EXPECT_EQ(hardening::Differences(hardening::FilesIn(dir.Path()), before),
            std::vector<std::string>{});
}

// Player entry shows what was typed: each odd name below is the key script's literal text.
TEST(OddKeyScript, UnknownNamesAndAnUnterminatedBracketAreTypedAsText) {
  const e2e::GameDir dir;
  UseCalibratedConfig(dir);
  const hardening::Outcome run =
      hardening::Run(dir, hardening::Keys("4\n<foo>\n<wait x>\n<f10\n\n8\n<up"));
  EXPECT_EQ(run.exitCode, 0) << run.standardOutput;
  const std::string config = dir.Read("config.hob");
  EXPECT_NE(config.find("3\r\n<foo>\r\n<wait x>\r\n<f10\r\n"), std::string::npos) << config;
}

TEST(OddKeyScript, AnEmptyScriptEndsAsAnInterruptionAndSavesNothing) {
  const e2e::GameDir dir;
  const hardening::Files before = hardening::FilesIn(dir.Path());
  const hardening::Outcome run = hardening::Run(dir, hardening::Keys(""));
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_EQ(hardening::Differences(hardening::FilesIn(dir.Path()), before),
            std::vector<std::string>{});
}

// The script is read as the game takes its keys: an endless one on standard input ends with the
// game, at its first "8".
TEST(OddKeyScript, AnEndlessScriptOnStandardInputIsReadOnlyAsFarAsTheGameGoes) {
  const e2e::GameDir dir;
  UseCalibratedConfig(dir);
  hardening::WrappedRun options = hardening::Keys("");
  options.env["SKYLEAP_KEYS"] = "";
  options.wrapper = {"sh", "-c", "yes 8 | {game}"};
  const hardening::Outcome run = hardening::Run(dir, options);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.standardError, "");
  ASSERT_FALSE(run.snapshots.empty());
  EXPECT_EQ(run.snapshots.size(), 2u) << "the menu, then the farewell";
}

// A script that cannot be opened is refused before the game starts; one that turns out to be
// no key script (a NUL byte) ends the game where it is met. Either way: one line, exit code 2.
TEST(OddKeyScript, AnUnreadableScriptGivesOneLineAndExitCodeTwo) {
  const struct {
    std::string what, script, message;
  } cases[] = {
      {"missing", "{dir}/no-such-script", "cannot be opened: No such file or directory"},
      {"a directory", "{dir}", "is a directory"},
      {"endless NUL bytes", "/dev/zero", "holds a NUL byte (byte 1): not a key script"},
      {"a NUL byte after keys", "{file}", "holds a NUL byte (byte 4): not a key script"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const e2e::GameDir dir;
    UseCalibratedConfig(dir);
    const std::string scriptFile = (dir.Path().parent_path() / "nul-script").string();
    std::ofstream(scriptFile, std::ios::binary) << std::string("4\nX\0\n8\n", 7);
    const hardening::Files before = hardening::FilesIn(dir.Path());
    hardening::WrappedRun options = hardening::Keys("");
    std::string script = c.script;
    if (script == "{dir}/no-such-script")
      script = (dir.Path().parent_path() / "no-such-script").string();
    if (script == "{dir}") script = dir.Path().parent_path().string();
    if (script == "{file}") script = scriptFile;
    options.env["SKYLEAP_KEYS"] = script;
    const hardening::Outcome run = hardening::Run(dir, options);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.standardError, "skyleap: the key script " + script + " " + c.message + "\n");
    EXPECT_EQ(hardening::Differences(hardening::FilesIn(dir.Path()), before),
              std::vector<std::string>{});
  }
}

}  // namespace
