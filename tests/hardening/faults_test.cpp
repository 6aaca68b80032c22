// SPDX-License-Identifier: GPL-2.0-or-later
// Faults from outside the game: a save cut short by a file-size limit, a full disk, a failing
// system call or SIGKILL leaves each data file whole, old or new, and a failing save reports
// its I/O error as the exit code; data files read-only, behind symbolic links, in a directory
// the player cannot write or beside a killed save's leftovers; SIGTERM or SIGHUP on any screen
// ends the game like Ctrl-Break (exit code 255, nothing saved, back on the text screen).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "hardening_run.h"

namespace {

using namespace std::chrono_literals;
using hardening::Crlf;

// Old files that the save rewrites into other bytes: padded numbers, a shorter team name.
struct DataFiles {
  std::string oldTopTen, newTopTen, oldConfig, newConfig;
};

DataFiles PaddedFiles() {
  DataFiles files;
  std::vector<std::string> padded = hardening::TopTenLines();
  for (std::string& line : padded)
    if (std::isdigit(static_cast<unsigned char>(line[0]))) line = "  " + line + "  ";
  files.oldTopTen = Crlf(padded);
  std::vector<std::string> normal = hardening::TopTenLines();
  files.newTopTen = Crlf(normal);
  files.oldConfig =
      Crlf({" 1", " 1", " 0", " 1", " 1", " 20", "Sisu", " 4", "Anna", "Bert", "Carl", "Dora"});
  files.newConfig = Crlf(hardening::ConfigLines());
  return files;
}

void WriteOld(const e2e::GameDir& dir, const DataFiles& files) {
  dir.Write("topten.hob", files.oldTopTen);
  dir.Write("config.hob", files.oldConfig);
}

// Each data file is as it was or as the save writes it, never anything in between.
void ExpectWholeOldOrNew(const e2e::GameDir& dir, const DataFiles& files, bool* topTenNew = nullptr,
                         bool* configNew = nullptr) {
  const std::string topTen = dir.Read("topten.hob");
  const std::string config = dir.Read("config.hob");
  EXPECT_TRUE(topTen == files.oldTopTen || topTen == files.newTopTen) << "topten.hob is damaged:\n"
                                                                      << topTen;
  EXPECT_TRUE(config == files.oldConfig || config == files.newConfig) << "config.hob is damaged:\n"
                                                                      << config;
  if (topTenNew != nullptr) *topTenNew = topTen == files.newTopTen;
  if (configNew != nullptr) *configNew = config == files.newConfig;
}

// The names in the game directory that are not there at the start.
std::vector<std::string> NewNames(const e2e::GameDir& dir, const hardening::Files& before) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : hardening::FilesIn(dir.Path()))
    if (!before.contains(name)) names.push_back(name);
  return names;
}

void ExpectWriteError(const hardening::Outcome& run) {
  EXPECT_EQ(run.exitCode, 101) << run.standardOutput;
  EXPECT_NE(run.standardOutput.find("Runtime error 101: disk write error"), std::string::npos)
      << run.standardOutput;
}

TEST(InterruptedSave, AFileSizeLimitOfNothingFailsTheSaveAndKeepsTheOldFiles) {
  const DataFiles files = PaddedFiles();
  const e2e::GameDir dir;
  WriteOld(dir, files);
  const hardening::Files before = hardening::FilesIn(dir.Path());
  hardening::WrappedRun options = hardening::Keys("8\n");
  options.wrapper = {"sh", "-c", "ulimit -f 0 && exec {game}"};
  const hardening::Outcome run = hardening::Run(dir, options);
  ExpectWriteError(run);
  EXPECT_EQ(hardening::Differences(hardening::FilesIn(dir.Path()), before),
            std::vector<std::string>{});
}

// A real full disk: the data files on a small memory file system of their own, in a mount
// namespace of the test's own. Skipped where the system does not allow that.
class FullDisk : public testing::Test {
 protected:
  // `fill` runs on the new file system before the game: it uses up what the game would need.
  hardening::Outcome RunOnSmallDisk(const e2e::GameDir& dir, const std::string& mountOptions,
                                    const std::string& fill) {
    const std::string disk = (dir.Path().parent_path() / "disk").string();
    std::filesystem::create_directory(disk);
    const std::string game = dir.Path().string();
    const std::string script =
        "mount -t tmpfs -o " + mountOptions + " skyleap-disk '" + disk + "' || exit 200\n" +
        "cp '" + game + "/topten.hob' '" + game + "/config.hob' '" + disk + "/' && cd '" + disk +
        "' || exit 201\n" + fill + "\n" + "{game}; status=$?\n" + "rm -f .filler; rm -rf '" + game +
        "'/* '" + game + "'/.[!.]*; cp -a . '" + game + "/'\n" + "exit $status\n";
    hardening::WrappedRun options = hardening::Keys("8\n");
    options.wrapper = {"unshare", "-m", "sh", "-c", script};
    return hardening::Run(dir, options);
  }

  void SetUp() override {
    if (!hardening::HaveProgram("unshare")) GTEST_SKIP() << "unshare is not installed";
    const int status =
        std::system("unshare -m sh -c 'mount -t tmpfs -o size=4k none /mnt' > /dev/null 2>&1");
    if (status != 0) GTEST_SKIP() << "no permission to mount a small file system here (needs root)";
  }
};

TEST_F(FullDisk, NoRoomForTheNewFilesFailsWith101AndKeepsTheOldOnes) {
  const DataFiles files = PaddedFiles();
  const e2e::GameDir dir;
  WriteOld(dir, files);
  const hardening::Outcome run =
      RunOnSmallDisk(dir, "size=64k", "dd if=/dev/zero of=.filler bs=4096 2> /dev/null; sync");
  ExpectWriteError(run);
  EXPECT_EQ(dir.Read("topten.hob"), files.oldTopTen);
  EXPECT_EQ(dir.Read("config.hob"), files.oldConfig);
  EXPECT_EQ(hardening::FilesIn(dir.Path()).size(), 2u) << "a half-written file was left";
}

TEST_F(FullDisk, NoFileNameLeftFailsWith101AndKeepsTheOldOnes) {
  const DataFiles files = PaddedFiles();
  const e2e::GameDir dir;
  WriteOld(dir, files);
  // The root directory and the two data files take the three inodes there are.
  const hardening::Outcome run = RunOnSmallDisk(dir, "size=64k,nr_inodes=3", ":");
  ExpectWriteError(run);
  EXPECT_EQ(dir.Read("topten.hob"), files.oldTopTen);
  EXPECT_EQ(dir.Read("config.hob"), files.oldConfig);
  EXPECT_EQ(hardening::FilesIn(dir.Path()).size(), 2u);
}

TEST_F(FullDisk, RoomEnoughSavesBothFiles) {
  const DataFiles files = PaddedFiles();
  const e2e::GameDir dir;
  WriteOld(dir, files);
  const hardening::Outcome run = RunOnSmallDisk(dir, "size=64k", ":");
  EXPECT_EQ(run.exitCode, 0) << run.standardOutput;
  EXPECT_EQ(dir.Read("topten.hob"), files.newTopTen);
  EXPECT_EQ(dir.Read("config.hob"), files.newConfig);
}

// System calls of the save made to fail, or the game killed at them, one at a time, by strace.
class FailingSystemCall : public testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = hardening::WhyStraceCannotRun(); !why.empty()) GTEST_SKIP() << why;
  }

  // The game exits through menu choice 8 under strace with these options.
  static hardening::Outcome RunTraced(const e2e::GameDir& dir,
                                      const std::vector<std::string>& straceOptions) {
    hardening::WrappedRun options = hardening::Keys("8\n");
    options.env["SKYLEAP_SCREENLOG"] = "";                       // no writes but the save's own
    options.env["ASAN_OPTIONS"] = "exitcode=86:detect_leaks=0";  // the leak check cannot run traced
    options.wrapper = {"strace", "-f", "-qq"};
    options.wrapper.insert(options.wrapper.end(), straceOptions.begin(), straceOptions.end());
    options.wrapper.push_back("{binary}");
    return hardening::Run(dir, options);
  }

  // The calls of the save, as "name:when=N" (the N-th call of that name in the run): every
  // open, write, sync, close and rename of a data file or its temporary, and every sync.
  static std::vector<std::string> SaveCalls(const DataFiles& files) {
    const e2e::GameDir dir;
    WriteOld(dir, files);
    const std::filesystem::path trace = dir.Path().parent_path() / "trace";
    RunTraced(dir, {"-y", "-o", trace.string(), "-e", "trace=openat,write,fsync,close,rename"});
    std::map<std::string, int> counts;
    std::vector<std::string> calls;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
      const size_t open = line.find('(');
      if (open == std::string::npos) continue;
      const size_t start =
          line.find_last_of(' ', open) == std::string::npos ? 0 : line.find_last_of(' ', open) + 1;
      const std::string name = line.substr(start, open - start);
      const int nth = ++counts[name];
      if (line.find(".hob") != std::string::npos || name == "fsync")
        calls.push_back(name + ":when=" + std::to_string(nth));
    }
    return calls;
  }
};

TEST_F(FailingSystemCall, AFailingCallOfTheSaveEndsWithItsRunTimeErrorAndLeavesWholeFiles) {
  const DataFiles files = PaddedFiles();
  const std::vector<std::string> calls = SaveCalls(files);
  ASSERT_GE(calls.size(), 10u) << "the trace did not show the save";
  bool sawMixed = false, sawFailure = false;
  for (const std::string& call : calls) {
    const std::string injection = call.substr(0, call.find(':')) +
                                  ":error=" + (call.rfind("write", 0) == 0 ? "ENOSPC" : "EIO") +
                                  call.substr(call.find(':'));
    SCOPED_TRACE(injection);
    const e2e::GameDir dir;
    WriteOld(dir, files);
    const hardening::Files before = hardening::FilesIn(dir.Path());
    const hardening::Outcome run = RunTraced(dir, {"-o", "/dev/null", "-e", "inject=" + injection});
    bool topTenNew = false, configNew = false;
    ExpectWholeOldOrNew(dir, files, &topTenNew, &configNew);
    EXPECT_EQ(NewNames(dir, before), std::vector<std::string>{}) << "a temporary file was left";
    if (run.standardOutput.find("Kuka on hukannut") != std::string::npos) {
      // A data file that cannot be opened for reading is a missing file: the game ends at once.
      EXPECT_EQ(run.exitCode, 0);
      EXPECT_FALSE(topTenNew || configNew);
      continue;
    }
    if (run.exitCode == 0) {
      EXPECT_TRUE(topTenNew && configNew) << "the save ended well but a file is old";
      continue;
    }
    sawFailure = true;
    // The run-time error of the failing operation: its number is the exit code.
    EXPECT_NE(run.standardOutput.find("Runtime error " + std::to_string(run.exitCode) + ": "),
              std::string::npos)
        << run.exitCode << "\n"
        << run.standardOutput;
    EXPECT_FALSE(topTenNew && configNew) << "the save failed but both files are new";
    if (topTenNew != configNew) sawMixed = true;
  }
  EXPECT_TRUE(sawFailure) << "no injected fault reached the save";
  EXPECT_TRUE(sawMixed) << "no fault came between the two files";
}

// SIGKILL cannot be caught: wherever the save is killed, the files are whole. A killed save
// may leave its hidden temporary file behind, which nothing reads.
TEST_F(FailingSystemCall, SigkillAtAnyCallOfTheSaveLeavesWholeFiles) {
  const DataFiles files = PaddedFiles();
  const std::vector<std::string> calls = SaveCalls(files);
  ASSERT_GE(calls.size(), 10u) << "the trace did not show the save";
  bool sawMixed = false;
  for (const std::string& call : calls) {
    const std::string injection =
        call.substr(0, call.find(':')) + ":signal=SIGKILL" + call.substr(call.find(':'));
    SCOPED_TRACE(injection);
    const e2e::GameDir dir;
    WriteOld(dir, files);
    const hardening::Files before = hardening::FilesIn(dir.Path());
    const hardening::Outcome run = RunTraced(dir, {"-o", "/dev/null", "-e", "inject=" + injection});
    EXPECT_EQ(run.exitCode, 128 + SIGKILL) << "the injection missed its call";
    bool topTenNew = false, configNew = false;
    ExpectWholeOldOrNew(dir, files, &topTenNew, &configNew);
    if (topTenNew != configNew) sawMixed = true;
    for (const std::string& name : NewNames(dir, before))
      EXPECT_EQ(name.rfind(".", 0), 0u) << "a visible file was left: " << name;
    const hardening::Outcome again = hardening::Run(dir, hardening::Keys("8\n"));
    EXPECT_EQ(again.exitCode, 0) << "what was left does not load:\n" << again.standardOutput;
    EXPECT_EQ(NewNames(dir, before), std::vector<std::string>{})
        << "the next start left a temporary file";
  }
  EXPECT_TRUE(sawMixed) << "no kill came between the two files";
}

// ---- Data files as the player's disk holds them.

// A data file marked read-only cannot be opened for writing, as under DOS: run-time error 5,
// whoever runs the game (root too), and both files keep their bytes, the read-only one its mode.
TEST(DataFilesOnDisk, AReadOnlyDataFileIsRuntimeError5AndBothFilesStayAsTheyWere) {
  namespace fs = std::filesystem;
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  for (const char* name : {"topten.hob", "config.hob"}) {
    SCOPED_TRACE(name);
    const DataFiles files = PaddedFiles();
    const e2e::GameDir dir;
    WriteOld(dir, files);
    fs::permissions(dir.Path() / name, readOnly);
    const hardening::Files before = hardening::FilesIn(dir.Path());
    const hardening::Outcome run = hardening::Run(dir, hardening::Keys("8\n"));
    EXPECT_EQ(run.exitCode, 5) << run.standardOutput;
    EXPECT_NE(run.standardOutput.find("Runtime error 5: file access denied"), std::string::npos)
        << run.standardOutput;
    EXPECT_EQ(hardening::Differences(hardening::FilesIn(dir.Path()), before),
              std::vector<std::string>{});
    EXPECT_EQ(fs::status(dir.Path() / name).permissions(), readOnly);
  }
}

// Data files that are symbolic links (relative, absolute, a link to a link) are written
// through: every link stays as it was and the file at its end gets the new contents, the
// temporary file having been made beside that file.
TEST(DataFilesOnDisk, ASaveWritesThroughSymbolicLinksAndKeepsThem) {
  namespace fs = std::filesystem;
  const DataFiles files = PaddedFiles();
  const e2e::GameDir dir;
  const fs::path saves = dir.Path() / "saves";
  fs::create_directory(saves);
  std::ofstream(saves / "real-topten.hob", std::ios::binary) << files.oldTopTen;
  std::ofstream(saves / "real-config.hob", std::ios::binary) << files.oldConfig;
  dir.Remove("topten.hob");
  dir.Remove("config.hob");
  fs::create_symlink("saves/real-topten.hob", dir.Path() / "topten.hob");
  fs::create_symlink("real-config.hob", saves / "chain.hob");
  fs::create_symlink(saves / "chain.hob", dir.Path() / "config.hob");
  const hardening::Files before = hardening::FilesIn(dir.Path());

  const hardening::Outcome run = hardening::Run(dir, hardening::Keys("8\n"));

  EXPECT_EQ(run.exitCode, 0) << run.standardOutput;
  EXPECT_EQ(fs::read_symlink(dir.Path() / "topten.hob"), "saves/real-topten.hob");
  EXPECT_EQ(fs::read_symlink(dir.Path() / "config.hob"), saves / "chain.hob");
  EXPECT_EQ(fs::read_symlink(saves / "chain.hob"), "real-config.hob");
  EXPECT_EQ(dir.Read("saves/real-topten.hob"), files.newTopTen);
  EXPECT_EQ(dir.Read("saves/real-config.hob"), files.newConfig);
  EXPECT_EQ(NewNames(dir, before), std::vector<std::string>{});
  EXPECT_EQ(hardening::FilesIn(saves).size(), 3u) << "a temporary file was left beside the targets";
}

// A directory the player cannot write, holding data files that he can: no temporary file can
// be made there, so each file is rewritten in place, as DOS would, and the save succeeds. As
// root the game runs as the user nobody.
TEST(DataFilesOnDisk, AnUnwritableDirectorySavesItsWritableFilesInPlace) {
  namespace fs = std::filesystem;
  const DataFiles files = PaddedFiles();
  const e2e::GameDir dir;
  WriteOld(dir, files);
  hardening::WrappedRun options = hardening::Keys("8\n");
  std::string why;
  if (!hardening::AsUnprivilegedPlayer(dir, {"topten.hob", "config.hob"}, options, why))
    GTEST_SKIP() << why;
  const hardening::Files before = hardening::FilesIn(dir.Path());
  fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);

  const hardening::Outcome run = hardening::Run(dir, options);

  fs::permissions(dir.Path(), fs::perms::owner_all, std::filesystem::perm_options::add);
  EXPECT_EQ(run.exitCode, 0) << run.standardOutput << run.standardError;
  EXPECT_EQ(dir.Read("topten.hob"), files.newTopTen);
  EXPECT_EQ(dir.Read("config.hob"), files.newConfig);
  EXPECT_EQ(NewNames(dir, before), std::vector<std::string>{});
}

// What a killed save leaves (".NAME.tmp-" and six characters, beside each data file) goes at
// the next start; anything else of that look stays, and so does the temporary file of a save
// still going on (another game's, held here by its lock as a saving game holds it).
TEST(DataFilesOnDisk, TemporaryFilesOfAKilledSaveAreRemovedAtTheNextStart) {
  const e2e::GameDir dir;
  const hardening::Files before = hardening::FilesIn(dir.Path());
  const std::vector<std::string> left = {".topten.hob.tmp-a1B2c3", ".config.hob.tmp-ZZ99zz"};
  const std::vector<std::string> live = {".topten.hob.tmp-L1ve00", ".config.hob.tmp-L1ve00"};
  std::vector<std::string> kept = {".topten.hob.tmp-longer7", "topten.hob.tmp-a1B2c3",
                                   ".hill00.pcx.tmp-a1B2c3", ".config.hob.tmp-"};
  for (const std::string& name : left) dir.Write(name, "half a file");
  for (const std::string& name : kept) dir.Write(name, "someone else's");
  std::vector<int> locks;
  for (const std::string& name : live) {
    dir.Write(name, "being saved");
    locks.push_back(::open((dir.Path() / name).c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(locks.back(), LOCK_EX), 0) << name;
    kept.push_back(name);
  }

  const hardening::Outcome run = hardening::Run(dir, hardening::Keys("8\n"));
  for (const int fd : locks) ::close(fd);

  EXPECT_EQ(run.exitCode, 0) << run.standardOutput;
  for (const std::string& name : left) EXPECT_FALSE(dir.Exists(name)) << name;
  std::vector<std::string> after = NewNames(dir, before);
  std::sort(after.begin(), after.end());
  std::vector<std::string> expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(after, expected);
}

// ---- Termination signals on every screen (the headless device following the wall clock, so
// that the game really waits there).

struct Screen {
  const char* name;
  std::string keys;  // lead there, then hold a key for ever
  std::string text;  // shown once the game waits there
  std::chrono::milliseconds delay{0};
};

const std::string kForever = "<wait 1000000>x";

TEST(TerminationSignal, OnAnyScreenEndsLikeCtrlBreakAndSavesNothing) {
  const std::vector<Screen> screens = {
      {"main menu", kForever, "Your choice:"},
      {"player entry", "4\n" + kForever, "Enter players:"},
      {"settings", "5\n" + kForever, "SETTINGS"},
      {"hall of fame", "6\n" + kForever, "THE BADDEST IN THE NORTH"},
      {"season statistics", "7\n" + kForever, "CUP STATISTICS"},
      {"practice chooser", "3\n" + kForever, "FREE PRACTICE"},
      {"ready to jump", "3\n \n" + kForever, "Ready..."},
      // The in-run starts 0.2 s after "Ready..."; the signal comes while the frame loop polls.
      {"in the jump", "3\n \n<wait 14>x" + kForever, "Ready...", 700ms},
      {"cup scoreboard", "1\n<esc><esc>" + kForever, "--- SCOREBOARD ---"},
  };
  for (const Screen& screen : screens) {
    for (int signal : {SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(screen.name) + (signal == SIGTERM ? ", SIGTERM" : ", SIGHUP"));
      const e2e::GameDir dir;
      dir.Write("config.hob", e2e::ConfigFile({"Anna"}, 20));
      const hardening::Files before = hardening::FilesIn(dir.Path());
      hardening::WrappedRun options = hardening::Keys(screen.keys);
      options.env["SKYLEAP_REALTIME"] = "1";
      options.signalAtText = screen.text;
      options.signal = signal;
      options.signalDelay = screen.delay;
      const hardening::Outcome run = hardening::Run(dir, options);
      EXPECT_TRUE(run.signalSent);
      EXPECT_EQ(run.exitCode, 255) << run.standardOutput;
      ASSERT_FALSE(run.snapshots.empty());
      EXPECT_FALSE(run.snapshots.back().graphics) << "the game ended on the graphics screen";
      EXPECT_EQ(hardening::Differences(hardening::FilesIn(dir.Path()), before),
                std::vector<std::string>{})
          << "something was saved";
      if (screen.delay.count() > 0) {
        EXPECT_FALSE(run.Shows("Press a key")) << "the jump was over before the signal came";
      }
    }
  }
}

TEST(TerminationSignal, AtTheDriverPromptEndsLikeCtrlBreak) {
  const e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Anna"}, 255));
  dir.Remove("VGA256.BGI");
  const hardening::Files before = hardening::FilesIn(dir.Path());
  hardening::WrappedRun options = hardening::Keys(kForever);
  options.env["SKYLEAP_REALTIME"] = "1";
  options.signalAtText = "Enter full path to BGI driver";
  const hardening::Outcome run = hardening::Run(dir, options);
  EXPECT_EQ(run.exitCode, 255) << run.standardOutput;
  EXPECT_EQ(hardening::Differences(hardening::FilesIn(dir.Path()), before),
            std::vector<std::string>{});
}

}  // namespace
