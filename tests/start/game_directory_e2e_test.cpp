// SPDX-License-Identifier: GPL-2.0-or-later
// Where the real program plays: the player's own directory laid out from the installed files on
// the first start and refreshed on later ones without touching the player's data, a directory
// given with --dir, and one clear line with exit code 1 when the directory cannot be used.
// With SKYLEAP_PACKAGE_ROOT set (the package unpacked there) the packaged program runs too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "support/flight_planner.h"
#include "support/game_run.h"
#include "support/jump_session.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

struct Program {
  std::string name;
  std::string binary;  // empty: the one just built
  fs::path installed;  // the files it lays the player's directory out from
};

void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

using e2e::ReadFile;
using e2e::WriteFile;
const auto Contents = e2e::DirectoryContents;

// Hill 0's record in a topten.hob: the holder and the distance, after the top ten.
std::pair<std::string, std::string> HillZeroRecord(const std::string& topTen) {
  std::istringstream in(topTen);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find('\r')));
  if (lines.size() < 32) return {};
  return {lines[30], lines[31]};
}

// A topten.hob with hill 0's record replaced.
std::string WithHillZeroRecord(const std::string& topTen, const std::string& holder, int metres) {
  std::istringstream in(topTen);
  std::string out;
  int number = 0;
  for (std::string line; std::getline(in, line); ++number) {
    if (number == 30) line = holder + "\r";
    if (number == 31) line = std::to_string(metres) + "\r";
    out += line + "\n";
  }
  return out;
}

// The safest landing on hill 0 planned on its picture: a steady player's jump.
std::optional<jump_test::PlannedJump> SafestJump() {
  jump_test::JumpSession session;
  session.ShowHill(0);
  std::optional<jump_test::PlannedJump> safest;
  for (double takeoff = 3; takeoff <= 7; takeoff += 1)
    for (double angle = 6; angle <= 18; angle += 3) {
      const jump_test::PlannedJump jump = jump_test::FlyPlan({takeoff, angle, 10, true});
      if (jump.CanLand() && (!safest || jump.fallRisk < safest->fallRisk)) safest = jump;
    }
  return safest;
}

class GameDirectory : public testing::TestWithParam<Program> {
 protected:
  // A run from a directory without the game's files, HOME in a scratch directory.
  e2e::GameRun Start(const std::string& keys, std::map<std::string, std::string> env = {},
                     std::vector<std::string> args = {}) const {
    e2e::RunOptions options;
    options.binary = GetParam().binary;
    options.args = std::move(args);
    options.env = std::move(env);
    if (!options.env.contains("HOME")) options.env["HOME"] = Home().string();
    return elsewhere_.Run(keys, options);
  }
  // The program run by `sh -c SCRIPT` in user and mount namespaces of its own, from `from`
  // (empty: a directory without the game's files), with $0 the program and $1 `argument`. A
  // script ends with 77 where it cannot set its namespace up.
  e2e::GameRun InNamespace(const std::string& keys, const std::string& script,
                           const std::string& argument, const fs::path& from = {}) const {
    e2e::RunOptions options;
    options.binary = "/usr/bin/unshare";
    options.args = {"-rm",
                    "sh",
                    "-c",
                    script,
                    GetParam().binary.empty() ? testing_paths::kBinary : GetParam().binary,
                    argument};
    options.env["HOME"] = Home().string();
    options.workingDirectory = from;
    return elsewhere_.Run(keys, options);
  }
  fs::path Home() const { return elsewhere_.Scratch("home"); }
  fs::path PlayerDir() const { return Home() / ".local/share/skyleap"; }
  const e2e::GameDir& Elsewhere() const { return elsewhere_; }

  // The installed pictures and driver file are in `directory` with the installed bytes, and
  // so is every data file, in whatever state the player left it.
  void ExpectLaidOut(const fs::path& directory) const {
    const auto installed = Contents(GetParam().installed);
    ASSERT_TRUE(installed.contains("hill14.pcx") && installed.contains("VGA256.BGI"));
    for (const auto& [name, bytes] : installed) {
      if (name.ends_with(".hob"))
        EXPECT_TRUE(fs::exists(directory / name)) << name;
      else
        EXPECT_EQ(ReadFile(directory / name), bytes) << name;
    }
  }

 private:
  e2e::GameDir elsewhere_{e2e::GameDir::Contents::kNothing};
};

TEST_P(GameDirectory, TheFirstStartLaysOutThePlayersDirectoryAndPlaysThere) {
  const e2e::GameRun run = Start("4\nEddie\n\n8\n");
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  EXPECT_NE(run.Find("1. Eddie"), nullptr);
  ExpectLaidOut(PlayerDir());  // the pictures and the driver file
  EXPECT_NE(ReadFile(PlayerDir() / "config.hob").find("Eddie"), std::string::npos);
  EXPECT_TRUE(Contents(Elsewhere().Path()).empty()) << "the game wrote into the current directory";
}

TEST_P(GameDirectory, ARecordPlayedThereSurvivesTheNextStartWhichRefreshesTheRest) {
  ASSERT_EQ(Start("8\n").exitCode, 0);
  const std::optional<jump_test::PlannedJump> jump = SafestJump();
  ASSERT_TRUE(jump) << "no jump lands on hill 0";
  // The player's own settings (one frame per retrace, as the jump was planned) and a hill
  // record the jump can beat.
  WriteFile(PlayerDir() / "config.hob", e2e::ConfigFile({"Eddie"}));
  WriteFile(PlayerDir() / "topten.hob",
            WithHillZeroRecord(ReadFile(PlayerDir() / "topten.hob"), "Old Timer", 50));

  // The cup's first jump, then F10 abandons the cup and 8 saves.
  const e2e::GameRun played = Start("1\n" + jump_test::KeyScript(*jump, 1) + "<f10>8\n");
  ASSERT_EQ(played.exitCode, 0) << played.standardError;
  ASSERT_NE(played.Find("NEW HILLRECORD"), nullptr);
  const std::pair<std::string, std::string> record =
      HillZeroRecord(ReadFile(PlayerDir() / "topten.hob"));
  EXPECT_EQ(record.first, "Eddie");
  EXPECT_GT(std::stoi(record.second), 50);
  WriteFile(PlayerDir() / "hill00.pcx", "a picture of an older version");
  fs::remove(PlayerDir() / "VGA256.BGI");

  const e2e::GameRun again = Start("8\n");
  ASSERT_EQ(again.exitCode, 0) << again.standardError;
  EXPECT_EQ(HillZeroRecord(ReadFile(PlayerDir() / "topten.hob")), record);
  ExpectLaidOut(PlayerDir());
  for (const auto& [name, bytes] : Contents(PlayerDir()))
    EXPECT_EQ(name.find(".partial"), std::string::npos) << name;
}

// The installed files hold data files too, but they are never played in: from there the game
// plays in the player's own directory and says why; named with --dir, they are refused.
TEST_P(GameDirectory, TheInstalledFilesAreNeverPlayedIn) {
  const fs::path installed = GetParam().installed;
  const auto before = Contents(installed);
  e2e::RunOptions options;
  options.binary = GetParam().binary;
  options.env["HOME"] = Home().string();
  options.workingDirectory = installed;
  const e2e::GameRun run = Elsewhere().Run("4\nEddie\n\n8\n", options);
  options.args = {"--dir", installed.string()};
  const e2e::GameRun given = Elsewhere().Run("4\nEddie\n\n8\n", options);

  EXPECT_EQ(run.exitCode, 0) << run.standardError;
  EXPECT_EQ(run.standardError, "skyleap: playing in " + PlayerDir().string() + ", not in " +
                                   installed.string() + ": it holds the game's installed files\n");
  EXPECT_NE(ReadFile(PlayerDir() / "config.hob").find("Eddie"), std::string::npos);
  EXPECT_EQ(given.exitCode, 1);
  EXPECT_EQ(given.standardError,
            "skyleap: " + installed.string() +
                " holds the game's installed files, which are never a game directory\n");
  EXPECT_TRUE(Contents(installed) == before) << "the installed files changed";
}

// A current directory holding the data files that the player cannot write (here a read-only
// mount, which stops root too) is not played in: every save would fail there.
TEST_P(GameDirectory, AnUnwritableCurrentDirectoryIsNotPlayedIn) {
  const e2e::GameDir dir;
  const auto before = Contents(dir.Path());
  const e2e::GameRun run = InNamespace("4\nEddie\n\n8\n",
                                       "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro "
                                       "\"$1\" && cd \"$1\" || exit 77; exec \"$0\"",
                                       dir.Path().string());
  if (run.exitCode == 77)
    GTEST_SKIP() << "no read-only mount in a namespace here: " << run.standardError;
  EXPECT_EQ(run.exitCode, 0) << run.standardError;
  EXPECT_EQ(run.standardError, "skyleap: playing in " + PlayerDir().string() + ", not in " +
                                   dir.Path().string() +
                                   ": it cannot be written (Read-only file system)\n");
  EXPECT_NE(ReadFile(PlayerDir() / "config.hob").find("Eddie"), std::string::npos);
  EXPECT_TRUE(Contents(dir.Path()) == before) << "the unwritable directory changed";
}

// Without /proc (a chroot) the program cannot see where it is; it still finds its files where
// it was built to be installed, /usr/share/games/skyleap (where the test mounts the unpacked
// package's).
TEST_P(GameDirectory, WithoutProcTheInstalledFilesAreFound) {
  if (GetParam().binary.empty())
    GTEST_SKIP() << "the sanitizers of the built program cannot run without /proc";
  const std::string packaged =
      "t=$(mktemp -d) && mount -t tmpfs none \"$t\" && mkdir \"$t/up\" \"$t/work\" &&"
      " mount -t overlay overlay -o lowerdir=/usr/share,upperdir=\"$t/up\",workdir=\"$t/work\" "
      "/usr/share &&"
      " mkdir -p /usr/share/games/skyleap && mount --bind \"$1\" /usr/share/games/skyleap || exit "
      "77; ";
  const std::string script = packaged + "mount -t tmpfs none /proc || exit 77; exec \"$0\"";
  const e2e::GameRun run = InNamespace("4\nEddie\n\n8\n", script, GetParam().installed.string());
  if (run.exitCode == 77) GTEST_SKIP() << "no mounts in a namespace here: " << run.standardError;
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  ExpectLaidOut(PlayerDir());
  EXPECT_NE(ReadFile(PlayerDir() / "config.hob").find("Eddie"), std::string::npos);
}

TEST_P(GameDirectory, XdgDataHomeNamesThePlayersDirectory) {
  const fs::path data = Elsewhere().Scratch("data");
  const e2e::GameRun run = Start("8\n", {{"XDG_DATA_HOME", data.string()}});
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  ExpectLaidOut(data / "skyleap");
  EXPECT_FALSE(fs::exists(PlayerDir()));
}

TEST_P(GameDirectory, DirPlaysInTheGivenDirectoryAsItIs) {
  const e2e::GameDir given;
  given.Write("config.hob", e2e::ConfigFile({"Given"}));
  const e2e::GameRun run = Start("8\n", {}, {"--dir", given.Path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  EXPECT_NE(run.Find("1. Given"), nullptr);
  EXPECT_FALSE(fs::exists(PlayerDir()));
}

struct Refusal {
  std::string name;
  std::map<std::string, std::string> env;  // "<scratch>" stands for the run's scratch directory
  std::vector<std::string> args;
  std::string line;  // how the one line on standard error begins
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class GameDirectoryRefusal : public testing::TestWithParam<std::tuple<Program, Refusal>> {};

TEST_P(GameDirectoryRefusal, SaysOneLineAndExitsWithOneWritingNothing) {
  const auto& [program, refusal] = GetParam();
  const e2e::GameDir elsewhere(e2e::GameDir::Contents::kNothing);
  const fs::path scratch = elsewhere.Scratch("scratch");
  WriteFile(scratch / "a-file", "not a directory");
  fs::create_directories(scratch / "file-home");
  WriteFile(scratch / "file-home/skyleap", "not a directory");
  fs::create_directories(scratch / "read-only/skyleap");
  fs::permissions(scratch / "read-only/skyleap", fs::perms::owner_read | fs::perms::owner_exec);
  if (refusal.name == "ReadOnlyDirectory" && ::geteuid() == 0)
    GTEST_SKIP() << "root writes into a read-only directory";
  e2e::RunOptions options;
  options.binary = program.binary;
  options.args = refusal.args;
  for (auto [name, value] : refusal.env) {
    if (value.starts_with("<scratch>")) value = scratch.string() + value.substr(9);
    options.env[name] = value;
  }
  const auto before = Contents(scratch);
  const e2e::GameRun run = elsewhere.Run("8\n", options);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.standardError.starts_with(refusal.line)) << run.standardError;
  EXPECT_EQ(run.standardError.find('\n'), run.standardError.size() - 1) << run.standardError;
  EXPECT_TRUE(run.standardOutput.empty() && run.snapshots.empty()) << "the game was started";
  EXPECT_TRUE(Contents(elsewhere.Path()).empty());
  EXPECT_EQ(Contents(scratch), before);
  fs::permissions(scratch / "read-only/skyleap", fs::perms::owner_all);
}

const Refusal kRefusals[] = {
    {"DataHomeIsAFile",
     {{"XDG_DATA_HOME", "<scratch>/a-file"}},
     {},
     "skyleap: cannot make the game directory "},
    {"PlayersDirectoryIsAFile",
     {{"XDG_DATA_HOME", "<scratch>/file-home"}},
     {},
     "skyleap: cannot make the game directory "},
    {"ReadOnlyDirectory",
     {{"XDG_DATA_HOME", "<scratch>/read-only"}},
     {},
     "skyleap: cannot write the game directory "},
    {"NoHome", {}, {}, "skyleap: no game directory: neither XDG_DATA_HOME nor HOME is set"},
    {"MissingDir",
     {{"HOME", "<scratch>"}},
     {"--dir", "<no such directory>"},
     "skyleap: cannot play in <no such directory>: "},
    {"DirWithoutValue", {{"HOME", "<scratch>"}}, {"--dir"}, "skyleap: --dir needs a value"},
};

// The program just built lays out from the checkout's assets; the packaged one, when there
// is one, from the files installed beside it in the unpacked root.
std::vector<Program> Programs() {
  std::vector<Program> programs{{"Built", "", testing_paths::kAssetsDir}};
  if (const char* root = std::getenv("SKYLEAP_PACKAGE_ROOT"))
    programs.push_back({"Packaged", (fs::path(root) / "usr/games/skyleap").string(),
                        fs::path(root) / "usr/share/games/skyleap"});
  return programs;
}

std::string ProgramName(const testing::TestParamInfo<Program>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Programs, GameDirectory, testing::ValuesIn(Programs()), ProgramName);
INSTANTIATE_TEST_SUITE_P(Programs, GameDirectoryRefusal,
                         testing::Combine(testing::ValuesIn(Programs()),
                                          testing::ValuesIn(kRefusals)),
                         [](const auto& info) {
                           return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
