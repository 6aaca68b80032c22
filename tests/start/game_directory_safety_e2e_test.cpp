// SPDX-License-Identifier: GPL-2.0-or-later
// What the start must never do to the player's files: take a path from anywhere but where he
// started the program, let two games play in one directory, follow a planted link, rewrite what
// is already right, record over a data file, or play in the installed files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/game_run.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::WriteFile;

const std::string kAnotherGame = "skyleap: another game is playing in ";

e2e::RunOptions With(std::vector<std::string> args, std::map<std::string, std::string> env = {}) {
  e2e::RunOptions options;
  options.args = std::move(args);
  options.env = std::move(env);
  return options;
}

bool OneLine(const std::string& text) {
  return !text.empty() && text.find('\n') == text.size() - 1;
}

// The directory a player starts the game from (holding no game files), with HOME beside it.
class StartedElsewhere : public testing::Test {
 protected:
  e2e::GameRun Start(const std::string& keys, std::vector<std::string> args = {},
                     std::map<std::string, std::string> env = {}) const {
    e2e::RunOptions options = With(std::move(args), std::move(env));
    options.env.emplace("HOME", Home().string());
    return start_.Run(keys, options);
  }
  const fs::path& StartDir() const { return start_.Path(); }
  fs::path Home() const { return start_.Scratch("home"); }
  fs::path PlayerDir() const { return Home() / ".local/share/skyleap"; }
  // A session recorded in a directory of its own: a practice jump, then Exit to Dos.
  fs::path Recording() const {
    const fs::path file = start_.Scratch("recorded") / "session.rec";
    const e2e::GameDir played;
    EXPECT_EQ(played.Run("4\nEddie\n\n8\n", With({"--record", file.string()})).exitCode, 0);
    return file;
  }

 private:
  e2e::GameDir start_{e2e::GameDir::Contents::kNothing};
};

// ---- Paths: each setting and option given relative to the start directory writes or reads
// there, not in the game directory that becomes current.

struct RelativePath {
  std::string name;
  std::vector<std::string> args;  // "<rec>" stands for the recording's path
  std::map<std::string, std::string> env;
  std::string keys;
  std::string found;  // what must appear in the start directory; "DIR/": a
                      // directory made beforehand that must fill
};

void PrintTo(const RelativePath& p, std::ostream* os) { *os << p.name; }

class RelativePaths : public StartedElsewhere, public testing::WithParamInterface<RelativePath> {};

TEST_P(RelativePaths, AreTakenFromWhereThePlayerStarted) {
  const RelativePath& path = GetParam();
  std::vector<std::string> args = path.args;
  const fs::path recording =
      std::find(args.begin(), args.end(), "<rec>") != args.end() ? Recording() : fs::path();
  for (std::string& arg : args)
    if (arg == "<rec>") arg = fs::relative(recording, StartDir()).string();
  if (path.found.ends_with('/')) fs::create_directory(StartDir() / path.found);
  ASSERT_EQ(Start("8\n").exitCode, 0);  // the player's directory, laid out, with his settings
  WriteFile(PlayerDir() / "config.hob", e2e::ConfigFile({"Mine"}));
  const std::map<std::string, std::string> before = e2e::DirectoryContents(PlayerDir());

  const e2e::GameRun run = Start(path.keys, args, path.env);

  EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 255) << run.standardError;
  const fs::path found = StartDir() / path.found;
  EXPECT_TRUE(fs::exists(found) && !(fs::is_directory(found) && fs::is_empty(found)))
      << path.found << " is not where the player started";
  EXPECT_TRUE(e2e::DirectoryContents(PlayerDir()) == before) << "the player's directory changed";
}

const RelativePath kRelativePaths[] = {
    {"ReplayFiles", {"--replay", "<rec>"}, {{"SKYLEAP_REPLAY_FILES", "."}}, "", "config.hob"},
    {"Record", {"--record", "new.rec"}, {}, "8\n", "new.rec"},
    {"ScreenLog", {}, {{"SKYLEAP_SCREENLOG", "screen.log"}}, "8\n", "screen.log"},
    {"Snapshots", {}, {{"SKYLEAP_SNAPSHOTS", "pictures"}}, "3\n \n", "pictures/"},
};

INSTANTIATE_TEST_SUITE_P(Settings, RelativePaths, testing::ValuesIn(kRelativePaths),
                         [](const auto& info) { return info.param.name; });

// The key script named relative to the start directory is the one typed.
TEST_F(StartedElsewhere, ARelativeKeyScriptIsTheOneInTheStartDirectory) {
  WriteFile(StartDir() / "my-keys", "4\nFromTheScript\n\n8\n");
  const e2e::GameRun run = Start("8\n", {}, {{"SKYLEAP_KEYS", "my-keys"}});
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  EXPECT_NE(ReadFile(PlayerDir() / "config.hob").find("FromTheScript"), std::string::npos);
}

// ---- One game at a time: a directory whose lock another game holds (held here as a game
// holds it, on the directory itself) is refused in one line, whichever way it was chosen.

struct Chosen {
  std::string name;
  bool given;  // with --dir; otherwise the current directory, holding the data files
};

void PrintTo(const Chosen& c, std::ostream* os) { *os << c.name; }

class OneGameAtATime : public testing::TestWithParam<Chosen> {};

TEST_P(OneGameAtATime, ASecondStartSaysSoAndExitsWithOne) {
  const e2e::GameDir dir;
  const std::map<std::string, std::string> before = e2e::DirectoryContents(dir.Path());
  e2e::RunOptions options;
  if (GetParam().given) options.args = {"--dir", dir.Path().string()};
  if (GetParam().given) options.workingDirectory = dir.Scratch("elsewhere");
  const int lock = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);

  const e2e::GameRun refused = dir.Run("4\nIntruder\n\n8\n", options);
  ::close(lock);  // the other game ends

  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(refused.standardError.starts_with(kAnotherGame + dir.Path().string()) &&
              OneLine(refused.standardError))
      << refused.standardError;
  EXPECT_TRUE(refused.snapshots.empty()) << "the game was started";
  EXPECT_TRUE(e2e::DirectoryContents(dir.Path()) == before)
      << "the refused start changed the directory";
  const e2e::GameRun later = dir.Run("8\n", options);
  EXPECT_EQ(later.exitCode, 0) << later.standardError;
}

INSTANTIATE_TEST_SUITE_P(Directories, OneGameAtATime,
                         testing::Values(Chosen{"Given", true}, Chosen{"Current", false}),
                         [](const auto& info) { return info.param.name; });

// A replay writes nothing in the game directory, so it plays while a game does.
TEST_F(StartedElsewhere, AReplayPlaysBesideALiveGame) {
  const fs::path recording = Recording();
  ASSERT_EQ(Start("8\n").exitCode, 0);
  const int lock = ::open(PlayerDir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  const e2e::GameRun replay = Start("", {"--replay", recording.string()});
  ::close(lock);
  EXPECT_EQ(replay.exitCode, 0) << replay.standardError;
}

// ---- Twelve first starts at once on a new player's directory: every start plays or says in
// one line that another game plays there, and the directory ends laid out whole; twelve
// replays at once all play.

struct Simultaneous {
  std::string name;
  bool replays;
};

void PrintTo(const Simultaneous& s, std::ostream* os) { *os << s.name; }

class SimultaneousFirstStarts : public testing::TestWithParam<Simultaneous> {};

TEST_P(SimultaneousFirstStarts, AllSucceed) {
  constexpr int kStarts = 12;
  const e2e::GameDir home(e2e::GameDir::Contents::kNothing);
  fs::path recording;
  if (GetParam().replays) {
    recording = home.Scratch("recorded") / "session.rec";
    const e2e::GameDir played;
    ASSERT_EQ(played.Run("8\n", With({"--record", recording.string()})).exitCode, 0);
  }
  std::vector<std::unique_ptr<e2e::GameDir>> starts;
  for (int i = 0; i < kStarts; ++i)
    starts.push_back(std::make_unique<e2e::GameDir>(e2e::GameDir::Contents::kNothing));
  std::vector<e2e::GameRun> runs(kStarts);
  std::vector<std::thread> threads;
  for (int i = 0; i < kStarts; ++i)
    threads.emplace_back([&, i] {
      const std::vector<std::string> args =
          GetParam().replays ? std::vector<std::string>{"--replay", recording.string()}
                             : std::vector<std::string>{};
      runs[i] = starts[i]->Run(GetParam().replays ? "" : "8\n",
                               With(args, {{"HOME", home.Path().string()}}));
    });
  for (std::thread& thread : threads) thread.join();

  int played = 0;
  for (const e2e::GameRun& run : runs) {
    played += run.exitCode == 0;
    if (run.exitCode != 0) {
      EXPECT_TRUE(!GetParam().replays && run.exitCode == 1 &&
                  run.standardError.starts_with(kAnotherGame) && OneLine(run.standardError))
          << run.exitCode << ": " << run.standardError;
    }
  }
  EXPECT_GE(played, 1);
  const fs::path player = home.Path() / ".local/share/skyleap";
  for (const auto& [name, bytes] : e2e::DirectoryContents(testing_paths::kAssetsDir)) {
    if (!name.ends_with(".hob"))
      EXPECT_EQ(ReadFile(player / name), bytes) << name;
    else
      EXPECT_TRUE(fs::exists(player / name)) << name;
  }
  for (const auto& [name, bytes] : e2e::DirectoryContents(player))
    EXPECT_FALSE(name.starts_with(".")) << "left behind: " << name;
}

INSTANTIATE_TEST_SUITE_P(Starts, SimultaneousFirstStarts,
                         testing::Values(Simultaneous{"Games", false},
                                         Simultaneous{"Replays", true}),
                         [](const auto& info) { return info.param.name; });

// ---- What stands in the player's directory under a name the start writes: never followed.

struct Planted {
  std::string name;
  std::string link;  // planted in the player's directory as a link to a file outside it
  bool dangling;     // the file it points to is not there
};

void PrintTo(const Planted& p, std::ostream* os) { *os << p.name; }

class PlantedLinks : public StartedElsewhere, public testing::WithParamInterface<Planted> {};

TEST_P(PlantedLinks, AreNeverWrittenThrough) {
  const fs::path outside = StartDir().parent_path() / "precious";
  WriteFile(outside, "the player's precious file");
  fs::permissions(outside, fs::perms::owner_read);
  const fs::path missing = StartDir().parent_path() / "never-made";
  fs::create_directories(PlayerDir());
  fs::create_symlink(GetParam().dangling ? missing : outside, PlayerDir() / GetParam().link);

  const e2e::GameRun run = Start("8\n");

  EXPECT_EQ(ReadFile(outside), "the player's precious file");
  EXPECT_FALSE(fs::exists(fs::symlink_status(missing)));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(PlayerDir() / "hill01.pcx")));
  EXPECT_EQ(ReadFile(PlayerDir() / "hill01.pcx"),
            ReadFile(fs::path(testing_paths::kAssetsDir) / "hill01.pcx"));
  fs::permissions(outside, fs::perms::owner_all);
  EXPECT_EQ(run.exitCode, 0) << run.standardError;
}

const Planted kPlanted[] = {
    {"OldTemporaryName", "hill01.pcx.partial", false},
    {"OldTemporaryNameDangling", "hill01.pcx.partial", true},
    {"Picture", "hill01.pcx", false},
    {"Driver", "VGA256.BGI", false},
    {"DataFileDangling", "config.hob", true},
};

INSTANTIATE_TEST_SUITE_P(Names, PlantedLinks, testing::ValuesIn(kPlanted),
                         [](const auto& info) { return info.param.name; });

// ---- A start rewrites only what differs from the installed files (a file rewritten gets a
// new inode through its rename), so a full disk stops no start whose files are right.

ino_t Inode(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST_F(StartedElsewhere, OnlyFilesThatDifferAreRewritten) {
  ASSERT_EQ(Start("8\n").exitCode, 0);
  std::map<std::string, ino_t> first;
  for (const auto& [name, bytes] : e2e::DirectoryContents(PlayerDir()))
    first[name] = Inode(PlayerDir() / name);
  WriteFile(PlayerDir() / "hill07.pcx", "an older picture");
  const ino_t older = Inode(PlayerDir() / "hill07.pcx");

  ASSERT_EQ(Start("8\n").exitCode, 0);

  for (const auto& [name, inode] : first) {
    if (name == "hill07.pcx") {
      EXPECT_NE(Inode(PlayerDir() / name), older);
    } else if (!name.ends_with(".hob")) {
      EXPECT_EQ(Inode(PlayerDir() / name), inode) << name << " was rewritten";
    }
  }
  EXPECT_EQ(ReadFile(PlayerDir() / "hill07.pcx"),
            ReadFile(fs::path(testing_paths::kAssetsDir) / "hill07.pcx"));
}

// ---- What the program writes never lands on one of the game's own files.

struct Overwrite {
  std::string name;
  std::vector<std::string> args;
  std::map<std::string, std::string> env;
  std::string line;  // how the one line begins
};

void PrintTo(const Overwrite& o, std::ostream* os) { *os << o.name; }

class GameFilesRefused : public testing::TestWithParam<Overwrite> {};

TEST_P(GameFilesRefused, InOneLineTouchingNothing) {
  const e2e::GameDir dir;
  fs::create_symlink("config.hob", dir.Path() / "link-to-config");
  const std::map<std::string, std::string> before = e2e::DirectoryContents(dir.Path());
  const e2e::GameRun run = dir.Run("4\nEddie\n\n8\n", With(GetParam().args, GetParam().env));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.standardError.starts_with(GetParam().line) && OneLine(run.standardError))
      << run.standardError;
  EXPECT_TRUE(e2e::DirectoryContents(dir.Path()) == before) << "the game directory changed";
}

const Overwrite kOverwrites[] = {
    {"RecordConfig", {"--record", "config.hob"}, {}, "skyleap: --record "},
    {"RecordTopTen", {"--record", "./topten.hob"}, {}, "skyleap: --record "},
    {"RecordPicture", {"--record", "hill00.pcx"}, {}, "skyleap: --record "},
    {"RecordDriver", {"--record", "VGA256.BGI"}, {}, "skyleap: --record "},
    {"RecordThroughALink", {"--record", "link-to-config"}, {}, "skyleap: --record "},
    {"ScreenLog", {}, {{"SKYLEAP_SCREENLOG", "config.hob"}}, "skyleap: SKYLEAP_SCREENLOG "},
    {"ReplayFilesHere",
     {"--replay", "config.hob"},
     {{"SKYLEAP_REPLAY_FILES", "."}},
     "skyleap: SKYLEAP_REPLAY_FILES "},
};

INSTANTIATE_TEST_SUITE_P(Files, GameFilesRefused, testing::ValuesIn(kOverwrites),
                         [](const auto& info) { return info.param.name; });

}  // namespace
