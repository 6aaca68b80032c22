// SPDX-License-Identifier: GPL-2.0-or-later
// Record and replay through the real binary: a session recorded on the headless device (in
// virtual time and following the wall clock, interrupted anywhere) replays headless to the same
// screens, tones, data files and exit code, in a scratch directory that leaves the player's
// files alone; each jump is checked; recordings that are damaged are refused with one line and
// exit code 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/game_run.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// The scripts below nest this to build blocks: Repeat(Repeat(kGiveUp + " ", 8) + " ", 6) is 48
// given-up jumps with one more space after each eight. A count of 0 or less gives an empty string.
std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Taken off with Up after `frames` frames of the in-run, landed in telemark later on.
std::string FlownJump(int frames) {
  // FlownJump(45) is "<up><wait 45><up><wait 100>t ". Spaces in a script are keys too, so the one
  // at the end counts, and callers add to it on purpose.
  return "<up><wait " + std::to_string(frames) + "><up><wait 100>t ";
}
// Two keys, Esc and a space. The string is built at start-up, so it must stay above kSessions,
// whose initialisers read it.
const std::string kGiveUp = "<esc> ";

// A one-player cup: two flown jumps on the first hill, the rest given up, then leave.
std::string CupKeys() {
  // Event 1 is written out here and the loop adds events 2 to 15. That is 15 events of two jumps
  // each, 2 flown and 28 given up.
  std::string keys = "1\n" + FlownJump(45) + " " + FlownJump(40) + "  ";
  for (int event = 2; event <= 15; ++event) keys += kGiveUp + " " + kGiveUp + "  ";
  return keys + " 8\n";
}

// Every hill record 1 m: the practice's first flown jump beats it.
std::string LowRecords() {
  // The text is 75 lines: ten jumpers of three lines, fifteen hills of two and five teams of
  // three. Their order is the file's layout, so the loops cannot change places.
  std::string text;
  // Each value ends in CR LF, written out by hand. The comma operators below join the calls into
  // one statement, so the loops need no braces.
  auto line = [&text](const std::string& value) { text += value + "\r\n"; };
  for (int i = 1; i <= 10; ++i)
    line("Jumper " + std::to_string(i)), line(std::to_string(i)), line("1");
  for (int hill = 0; hill < 15; ++hill) line("Holder " + std::to_string(hill)), line("1");
  for (int i = 1; i <= 5; ++i)
    line("Team " + std::to_string(i)), line(std::to_string(i)), line("1");
  return text;
}

// One row of the session table. The last two fields have defaults, so a row may stop after its
// arguments, but one that sets exitCode must spell out realTime before it.
struct Session {
  std::string what;
  std::vector<std::string> players;
  std::string topTen;  // "" keeps the supplied one
  std::string keys;
  // Added after --record and its path. The replay is not given these arguments again.
  std::vector<std::string> args;
  // Applies to the recording run only; the replay is headless either way and must still reach the
  // same screens.
  bool realTime = false;
  // What the recorded run itself must end with, checked before replaying: 255 for a session ended
  // by Ctrl-Break, 0 for one that leaves by the menu.
  int exitCode = 0;
};

// The replay of `recording` ends as the `recorded` run did in `dir`: exit code, final screen,
// every screen and tone, both data files; and the player's own files stay as they were.
void ExpectReplayedAs(const fs::path& recording, const e2e::GameRun& recorded,
                      const e2e::GameDir& dir) {
  // The replay is handed nothing but the recording's path, so seed, arguments and settings have to
  // come out of the recording. `dir` must still hold the files as the recorded run left them.
  const e2e::Replayed replay = e2e::ReplayHeadless(recording);
  EXPECT_EQ(replay.run.exitCode, recorded.exitCode) << replay.run.standardError;
  // Compared with the empty string, so that even a replay with the right exit code fails here if
  // it printed a complaint.
  EXPECT_EQ(replay.run.standardError, "");
  EXPECT_EQ(replay.run.standardOutput, recorded.standardOutput) << "the final screen";
  EXPECT_EQ(replay.run.screenLog, recorded.screenLog) << "every screen waited on, every tone";
  for (const char* name : {"topten.hob", "config.hob"}) {
    // Fatal, because at() on the next line throws for a name that is missing. It leaves only this
    // helper; the caller goes on.
    ASSERT_TRUE(replay.dataFiles.count(name)) << name;
    EXPECT_EQ(replay.dataFiles.at(name), dir.Read(name)) << name;
  }
  EXPECT_TRUE(replay.playersFilesUntouched);
}

// Records one session in a game directory of its own, checks that the recording run was worth
// replaying, then hands it over for comparison. The new directory keeps one session's top ten and
// settings out of the next.
void ExpectReplayedAsRecorded(const Session& session) {
  SCOPED_TRACE(session.what);
  const e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile(session.players, 20, "Snow Owls"));
  if (!session.topTen.empty()) dir.Write("topten.hob", session.topTen);
  // Beside the game directory and not in it, so the recording is not among the files the game
  // plays with.
  const fs::path recording = dir.Path().parent_path() / "session.rec";
  e2e::RunOptions options;
  // Fixed, so that a failure comes back with the same jumps on the next run.
  options.seed = 7;
  options.args = {"--record", recording.string()};
  options.args.insert(options.args.end(), session.args.begin(), session.args.end());
  if (session.realTime) options.env["SKYLEAP_REALTIME"] = "1";
  const e2e::GameRun recorded = dir.Run(session.keys, options);
  // Both runs could fail alike and still compare equal, so the recorded one is first held to the
  // exit code expected of it.
  ASSERT_EQ(recorded.exitCode, session.exitCode) << recorded.standardOutput;
  // Without a screen in the recorded run, the comparison of screens would pass while showing
  // nothing.
  ASSERT_FALSE(recorded.snapshots.empty());
  EXPECT_LT(fs::file_size(recording), 16u * 1024) << "a recording is a few KB";

  ExpectReplayedAs(recording, recorded, dir);
}

TEST(RecordAndReplay, HeadlessSessionsReplayToTheSameScreensFilesAndExitCode) {
  const std::vector<std::string> team = {"Anna", "Bert", "Carl", "Dora"};
  const Session sessions[] = {
      {"a cup with jumps", {"Anna"}, "", CupKeys(), {}},
      {"a team competition",
       team,
       "",
       "2\n\n " + Repeat(Repeat(kGiveUp + " ", 8) + " ", 6) + "8\n",
       {}},
      {"a practice with a record jump",
       {"Anna"},
       LowRecords(),
       "3\n\n" + FlownJump(45) + FlownJump(40) + "<esc><esc>8\n",
       {}},
      {"the calibration forced and the diagnostics on",
       {"Anna"},
       "",
       "\n3\n\n" + FlownJump(45) + "<esc><esc>8\n",
       {"-x", "-l"},
       false,
       0},
      {"a session ended by Ctrl-Break in a jump",
       {"Anna"},
       "",
       "3\n\n<up><wait 20><ctrl-break>",
       {},
       false,
       255},
      {"a practice following the wall clock",
       {"Anna"},
       LowRecords(),
       "3\n\n" + FlownJump(45) + "<esc><esc>8\n",
       {},
       true},
      // The Esc that ends the pause never reaches the game: the jump lands, then two more end it.
      {"a jump paused in flight",
       {"Anna"},
       "",
       "3\n\n <wait 40><pause><wait 700><esc><esc><esc>8\n",
       {}},
      {"a jump paused in flight on the wall clock",
       {"Anna"},
       "",
       "3\n\n <wait 40><pause><wait 20><esc><esc><esc>8\n",
       {},
       true},
  };
  // A fatal check inside the helper ends that session only, so the sessions after it still run and
  // report under their own names.
  for (const Session& session : sessions) ExpectReplayedAsRecorded(session);
}

// ---- A sweep: a practice, a cup and a team competition, each with a Pause, a Ctrl-Break or a
// Pause then a Ctrl-Break before one of its keys, replay exactly.

struct Sweep {
  // Becomes part of the test's name as well as of the failure trace.
  const char* what;
  std::vector<std::string> players;
  std::string keys;
};

// The index in this table is the first test parameter. A session added here is run only when the
// first Range of the instantiation below grows with it.
const Sweep kSessions[] = {
    {"practice", {"Anna"}, "3\n\n" + FlownJump(45) + FlownJump(40) + "<esc><esc>8\n"},
    {"cup",
     {"Anna"},
     "1\n" + FlownJump(45) + " " + kGiveUp + "  " + Repeat(kGiveUp + " " + kGiveUp + "  ", 14) +
         " 8\n"},
    {"team",
     {"Anna", "Bert", "Carl", "Dora"},
     "2\n\n " + FlownJump(45) + Repeat(kGiveUp + " ", 7) + " " +
         Repeat(Repeat(kGiveUp + " ", 8) + " ", 5) + "8\n"},
};

// The keys are put into a session's script as one piece, so a Pause followed by a Ctrl-Break has
// no other key between the two.
struct Interruption {
  const char* what;
  std::string keys;
};

// The index here is the second test parameter and also the offset at which a test starts its walk
// through the positions.
const Interruption kInterruptions[] = {
    {"pause", "<pause>"},
    {"ctrl-break", "<ctrl-break>"},
    {"pause-then-break", "<pause><ctrl-break>"},
};

// The script's keys one by one: a <name> is one key, as is every other character.
std::vector<std::string> Tokens(const std::string& keys) {
  // "<up><wait 45>t" gives "<up>", "<wait 45>" and "t". Cutting only at these borders keeps an
  // interruption from landing inside a <name>. A script must close each '<' with a '>', since the
  // end of the key is found by searching for it.
  std::vector<std::string> tokens;
  for (size_t at = 0; at < keys.size();) {
    const size_t end = keys[at] == '<' ? keys.find('>', at) + 1 : at + 1;
    tokens.push_back(keys.substr(at, end - at));
    at = end;
  }
  return tokens;
}

// At most this many positions a test: each interruption takes every stride-th, from its own
// offset, so that together they meet more of them.
constexpr size_t kPositionsPerTest = 45;

// The parameters are the index of the session and the index of the interruption.
class RecordSweep : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(RecordSweep, EveryInterruptedSessionReplaysExactly) {
  const Sweep& session = kSessions[std::get<0>(GetParam())];
  const int kind = std::get<1>(GetParam());
  const Interruption& interruption = kInterruptions[kind];
  const std::vector<std::string> tokens = Tokens(session.keys);
  // One more than there are keys, because the interruption can also come after the last key.
  const size_t positions = tokens.size() + 1;
  // Division rounded up, which keeps a test within the limit. The practice has 19 keys, so 20
  // positions and stride 1; the cup has 115 positions and stride 3; the team competition has 160
  // and stride 4, which is 40 runs a test.
  const size_t stride = (positions + kPositionsPerTest - 1) / kPositionsPerTest;
  // With the cup's stride of 3 the three kinds start at 0, 1 and 2 and share the positions out.
  // With stride 1 the remainder is 0, so each kind walks through all of them.
  for (size_t position = kind % stride; position < positions; position += stride) {
    std::string keys;
    for (size_t i = 0; i < tokens.size(); ++i)
      keys += (i == position ? interruption.keys : "") + tokens[i];
    // The loop above inserts only in front of an existing key, so the position behind the last one
    // is handled here.
    if (position == tokens.size()) keys += interruption.keys;
    SCOPED_TRACE(std::string(session.what) + ", " + interruption.what + " before key " +
                 std::to_string(position));
    const e2e::GameDir dir;
    dir.Write("config.hob", e2e::ConfigFile(session.players, 20, "Snow Owls"));
    const fs::path recording = dir.Path().parent_path() / "session.rec";
    e2e::RunOptions options;
    options.seed = 11;
    options.args = {"--record", recording.string()};
    // The recording run is an argument, so it has finished and written its file before the replay
    // starts. No exit code is fixed here: whatever the interrupted session ended with is what the
    // replay must match.
    ExpectReplayedAs(recording, dir.Run(keys, options), dir);
    if (::testing::Test::HasFailure()) return;  // one failing position says enough
  }
}

// Three sessions by three interruptions make nine tests. Both ranges must match the lengths of the
// tables above.
INSTANTIATE_TEST_SUITE_P(SessionsAndInterruptions, RecordSweep,
                         ::testing::Combine(::testing::Range(0, 3), ::testing::Range(0, 3)),
                         [](const auto& info) {
                           // GoogleTest wants only letters, digits and underscores in these names,
                           // hence the exchange of dashes: "cup" with "ctrl-break" becomes
                           // cup_ctrl_break.
                           std::string name = std::string(kSessions[std::get<0>(info.param)].what) +
                                              "_" + kInterruptions[std::get<1>(info.param)].what;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

// Wrong options are refused before the game starts, as every option of the program is (exit
// code 1); a recording that cannot be created is like a bad recording (exit code 2).
TEST(RecordAndReplay, WrongOptionsGiveOneLine) {
  const e2e::GameDir dir;
  const struct {
    std::vector<std::string> args;
    int exitCode;
    // The whole of standard error, line end included, so a second line or a changed word fails the
    // case.
    std::string message;
  } cases[] = {
      {{"--record"}, 1, "skyleap: --record needs a value (see --help)\n"},
      {{"--replay"}, 1, "skyleap: --replay needs a value (see --help)\n"},
      {{"--record", "a.rec", "--replay", "b.rec"},
       1,
       "skyleap: --record and --replay cannot go together\n"},
      {{"--replay", "a.rec", "-x"},
       1,
       "skyleap: --replay takes no game options: the recording holds those of its session\n"},
      {{"--record", "/no/such/dir/a.rec"},
       2,
       "skyleap: cannot create the recording /no/such/dir/a.rec: No such file or directory\n"},
      {{"--replay", "a.rec", "--jump", "0"},
       1,
       "skyleap: --jump takes a jump's number from 1, not \"0\" (see --help)\n"},
      {{"--replay", "a.rec", "--jump", "2x"},
       1,
       "skyleap: --jump takes a jump's number from 1, not \"2x\" (see --help)\n"},
      {{"--jump", "2"}, 1, "skyleap: --jump goes with --replay FILE\n"},
      {{"--replay", "a.rec", "--info", "--jump", "2"},
       1,
       "skyleap: --jump and --info cannot go together\n"},
  };
  for (const auto& c : cases) {
    e2e::RunOptions options;
    options.args = c.args;
    // The keys leave the game from its menu, so a run that was wrongly let through would end by
    // itself and fail on its exit code or output.
    const e2e::GameRun run = dir.Run("8\n", options);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
    EXPECT_EQ(run.standardError, c.message);
    EXPECT_EQ(run.standardOutput, "");
  }
}

// A relative path names a file in the directory the program was started in, not in the game
// directory it plays in.
TEST(RecordAndReplay, ARelativeRecordingIsWhereTheProgramStarted) {
  const e2e::GameDir dir;
  const fs::path started = dir.Path().parent_path() / "elsewhere";
  fs::create_directory(started);
  e2e::RunOptions options;
  // The process starts in another directory, so --dir has to name the game directory. Only then do
  // the two places where the relative path could lead differ.
  options.args = {"--dir", dir.Path().string(), "--record", "session.rec"};
  options.workingDirectory = started;
  ASSERT_EQ(dir.Run("8\n", options).exitCode, 0);
  EXPECT_TRUE(fs::exists(started / "session.rec"));
  EXPECT_FALSE(fs::exists(dir.Path() / "session.rec"));
}

// ---- Recordings that are not whole

class BadRecordings : public ::testing::Test {
 protected:
  // Records one good practice, a flown jump and one given up, from which the tests make their
  // altered copies. A fatal failure here makes GoogleTest skip the test's body, so no test works
  // on an empty good_.
  void SetUp() override {
    dir_.Write("config.hob", e2e::ConfigFile({"Anna"}));
    recording_ = dir_.Path().parent_path() / "good.rec";
    e2e::RunOptions options;
    options.args = {"--record", recording_.string()};
    const e2e::GameRun run = dir_.Run("3\n\n" + FlownJump(45) + "<esc><esc>8\n", options);
    ASSERT_EQ(run.exitCode, 0);
    // Binary on reading, as on writing below, so that the tests cut and edit the very bytes the
    // game wrote.
    std::ifstream in(recording_, std::ios::binary);
    good_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The stream is a temporary, closed at the end of its statement, so the file is complete when
  // the path is returned. Each call overwrites the same bad.rec: replay one before writing the
  // next. good.rec is left alone.
  fs::path Write(const std::string& bytes) const {
    const fs::path path = dir_.Path().parent_path() / "bad.rec";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
  }
  // Changes the first match only. If the text is not there the test fails, instead of replaying an
  // unaltered recording as if it were a damaged one.
  std::string Replaced(const std::string& from, const std::string& to) const {
    std::string text = good_;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  }
  // Searches for the line break before the prefix, so it cannot find the recording's first line.
  // With no match it gives 0, because npos + 1 wraps round.
  size_t LineStart(const std::string& prefix) const { return good_.find("\n" + prefix) + 1; }

  e2e::GameDir dir_;
  fs::path recording_;
  std::string good_;
};

TEST_F(BadRecordings, AreRefusedWithOneLineAndExitCodeTwo) {
  // "\nevents\n" is 8 characters long, so this is the first byte after that line. The cases below
  // keep the header and put input lines of their own from here on.
  const size_t events = good_.find("\nevents\n") + 8;
  const size_t firstFileLine = LineStart(":");
  // The search starts before the final line break, or it would find that one. In "a\nb\n" it
  // starts at 2, finds the break at 1 and gives 2, the start of "b".
  const size_t lastLine = good_.rfind('\n', good_.size() - 2) + 1;
  const struct {
    std::string what, bytes, message;
  } cases[] = {
      {"empty", "", "is not a Skyleap recording"},
      {"a key script", "3\n\n<esc><esc>8\n", "is not a Skyleap recording"},
      {"binary bytes", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "is not a Skyleap recording"},
      {"another version", Replaced("skyleap-recording 2", "skyleap-recording 3"),
       "is a recording of format version 3; this game replays versions 1 to 2"},
      {"cut inside its header", good_.substr(0, LineStart("seed") + 3),
       "is truncated: it ends inside its header"},
      {"cut inside a data file", good_.substr(0, firstFileLine + 40),
       "is truncated: it ends inside its data file topten.hob"},
      {"cut in the middle of its last line", good_.substr(0, good_.size() - 3),
       "is truncated: it ends inside its last line"},
      {"a data file edited", Replaced(":1\\x0d\\x0a", ":2\\x0d\\x0a"), "is damaged"},
      {"an unknown header line", Replaced("\nseed ", "\nsed "),
       "is damaged: line 5 is not a header line"},
      {"a seed that is no number", Replaced("\nseed ", "\nseed x"),
       "is damaged: line 5 is not a header line"},
      {"an input point that is text", good_.substr(0, events) + "the player jumped far\n",
       "is damaged"},
      {"a key that is no key", good_.substr(0, events) + "100 0 00zz\n", "is damaged"},
      {"input points out of order", good_.substr(0, events) + "100 0 0031\n50 0 0031\n",
       "is damaged"},
      {"a sleep ending before it began", good_.substr(0, events) + "100 0 =99\n", "is damaged"},
      {"lines after the end", good_ + "100 0 0031\n", "is damaged"},
      {"a data file named as a path", Replaced("file config.hob", "file ../elsewhere.hob"),
       "is damaged: its data files are not topten.hob and config.hob"},
      {"a picture the game has not", Replaced("asset hill03.pcx", "asset hill99.pcx"),
       "is damaged: it names a picture the game has not"},
      {"an end without its files", good_.substr(0, lastLine) + "end 0 0123456789abcdef\n",
       "is damaged"},
      {"a time the clock cannot hold", good_.substr(0, events) + "200000000000000000 0 0031\n",
       "is damaged"},
      {"a sleep the clock cannot hold", good_.substr(0, events) + "100 0 =200000000000000000\n",
       "is damaged"},
      {"a memory that is no number", Replaced("\nseed ", "\nmemory 18446744073709551616\nseed "),
       "is damaged: line 5 is not a header line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = Write(c.bytes);
    const e2e::Replayed replay = e2e::ReplayHeadless(path);
    EXPECT_EQ(replay.run.exitCode, 2);
    EXPECT_EQ(replay.run.standardOutput, "");
    // rfind from position 0 can match only at the start, so this asks whether the error begins
    // with the text, path included.
    EXPECT_EQ(replay.run.standardError.rfind(
                  "skyleap: the recording " + path.string() + " " + c.message, 0),
              0u)
        << replay.run.standardError;
    EXPECT_EQ(std::count(replay.run.standardError.begin(), replay.run.standardError.end(), '\n'),
              1);
  }
  // One path that does not exist and one that is a directory: neither can be read as a recording,
  // and both must be refused like a damaged one.
  for (const std::string& missing : {std::string("/no/such.rec"), dir_.Path().string()}) {
    const e2e::Replayed replay = e2e::ReplayHeadless(missing);
    EXPECT_EQ(replay.run.exitCode, 2) << missing;
    EXPECT_EQ(replay.run.standardError.rfind("skyleap: the recording " + missing, 0), 0u)
        << replay.run.standardError;
  }
}

// What the game writes it reads back: a recording whose line ends became CR LF, one of format
// version 1, the largest memory setting, a hill picture larger than any data file.
TEST_F(BadRecordings, WhatTheGameWritesItReadsBack) {
  std::string crlf;
  // The CR LF inside the data files is stored as the visible text \x0d\x0a, so this changes the
  // recording's own line ends and not the contents of those files.
  for (char c : good_) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const e2e::Replayed converted = e2e::ReplayHeadless(Write(crlf));
  EXPECT_EQ(converted.run.exitCode, 0) << converted.run.standardError;
  EXPECT_EQ(converted.run.standardError, "");

  // Format version 1 had no game version, players or checkpoints: it replays, unchecked.
  std::string versionOne;
  // Turned into version 1 by changing the first line and leaving out the kinds of line named
  // below. The space in "version " and "jump " keeps the match to those whole words.
  std::istringstream lines(Replaced("skyleap-recording 2\n", "skyleap-recording 1\n"));
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("version ", 0) != 0 && line.rfind("players", 0) != 0 &&
        line.rfind("jump ", 0) != 0)
      versionOne += line + "\n";
  const e2e::Replayed old = e2e::ReplayHeadless(Write(versionOne));
  EXPECT_EQ(old.run.exitCode, 0) << old.run.standardError;
  EXPECT_EQ(old.run.standardError, "");

  const e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Anna"}));
  // The 17 MiB go behind the original picture, whose own bytes stay as they were at the front.
  dir.Write("hill00.pcx", dir.Read("hill00.pcx") + std::string(17 * 1024 * 1024, '\x55'));
  const fs::path recording = dir.Path().parent_path() / "large.rec";
  e2e::RunOptions options;
  options.args = {"--record", recording.string()};
  options.env["SKYLEAP_MEMORY"] = "9223372036854775808";
  const e2e::GameRun recorded = dir.Run("3\n\n" + FlownJump(45) + "<esc><esc>8\n", options);
  ASSERT_EQ(recorded.exitCode, 0);
  // Replayed in the same directory, because the replay needs the picture the session had, and that
  // enlarged one exists only here.
  options.args = {"--replay", recording.string()};
  // With the environment cleared, the memory setting can reach the replay only through the
  // recording.
  options.env.clear();
  const e2e::GameRun replayed = dir.Run("", options);
  EXPECT_EQ(replayed.exitCode, 0) << replayed.standardError;
  EXPECT_EQ(replayed.standardError, "");
  EXPECT_EQ(replayed.screenLog, recorded.screenLog);
}

// ---- Checked jump by jump

// The recording's checkpoint lines, whole.
std::vector<std::string> JumpLines(const std::string& recording) {
  // The lines come without their line breaks, so callers that search for one in the recording add
  // "\n" again.
  std::vector<std::string> lines;
  std::istringstream in(recording);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("jump ", 0) == 0) lines.push_back(line);
  return lines;
}

// A checkpoint's fields: jump ROUND HILL METRES POINTS RANDOM :PLAYER
std::vector<std::string> Fields(const std::string& line) {
  // Splits at white space, so a name of two words would become two fields. The tests that count on
  // fixed positions use names of one word.
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; in >> field;) fields.push_back(field);
  return fields;
}

// The reverse of Fields for lines with single spaces. The edits below count on it: after changing
// one field, the rest of the checkpoint must come out as it was.
std::string Joined(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& field : fields) line += (line.empty() ? "" : " ") + field;
  return line;
}

TEST_F(BadRecordings, AJumpOtherThanItsCheckpointStopsTheReplayThere) {
  const std::vector<std::string> jumps = JumpLines(good_);
  ASSERT_GE(jumps.size(), 2u) << "a flown jump and the one given up";
  const std::vector<std::string> first = Fields(jumps[0]);
  const int metres = std::stoi(first[3]);
  // Each call starts from the untouched first checkpoint, so a case differs from the good
  // recording in one field only.
  auto edited = [&](size_t field, const std::string& value) {
    std::vector<std::string> fields = first;
    fields[field] = value;
    return Replaced(jumps[0] + "\n", Joined(fields) + "\n");
  };
  // The recording counts hills from 0 and the message from 1, so a stored hill 0 is expected as
  // "hill 1".
  const std::string where =
      "jump 1 (round " + first[1] + ", hill " + std::to_string(std::stoi(first[2]) + 1) + ", ";
  // Points are stored in tenths, so 999 is reported as 99.9. For the last two cases, take a
  // session of two jumps: with a checkpoint removed, jump 2 is the one not in the session; with
  // one doubled, the replay made 2 jumps and the session 3.
  const struct {
    std::string what, bytes, message;
  } cases[] = {
      {"other metres", edited(3, std::to_string(metres + 1)),
       where + first[6].substr(1) + ") differs: " + first[3] + " m where the session had " +
           std::to_string(metres + 1) + " m"},
      {"other points", edited(4, "999"), "points where the session had 99.9 points"},
      {"another random state", edited(5, "0123456789abcdef"),
       "differs: another state of the random numbers where the session had its own"},
      {"another player", edited(6, ":Bert"),
       ") differs: another player where the session had its own"},
      {"a jump fewer", Replaced(jumps.back() + "\n", ""),
       "jump " + std::to_string(jumps.size()) + " was not in the session"},
      {"a jump more", Replaced(jumps.back() + "\n", jumps.back() + "\n" + jumps.back() + "\n"),
       "it made " + std::to_string(jumps.size()) + " jumps, the session " +
           std::to_string(jumps.size() + 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = Write(c.bytes);
    const e2e::Replayed replay = e2e::ReplayHeadless(path);
    // Not the 2 of a recording that is refused: this one is well formed and was played until it
    // differed.
    EXPECT_EQ(replay.run.exitCode, 250);
    EXPECT_EQ(
        replay.run.standardError.rfind(
            "skyleap: the replay of " + path.string() + " went another way than the session: ", 0),
        0u)
        << replay.run.standardError;
    EXPECT_NE(replay.run.standardError.find(c.message), std::string::npos)
        << replay.run.standardError;
    EXPECT_EQ(std::count(replay.run.standardError.begin(), replay.run.standardError.end(), '\n'),
              1);
  }
}

// The header names the game's version and the players, and no directory of the machine.
TEST_F(BadRecordings, TheHeaderHoldsTheVersionAndPlayersAndNoPath) {
  e2e::RunOptions options;
  options.args = {"--version"};
  // The version is the third word that --version prints. Taking it from the program spares this
  // test a change at each release.
  const std::string version = Fields(dir_.Run("", options).standardOutput)[2];
  EXPECT_NE(good_.find("\nversion " + version + "\n"), std::string::npos) << good_.substr(0, 200);
  EXPECT_NE(good_.find("\nplayers :Anna\n"), std::string::npos);
  // The line ends right after the program's name, so neither --record nor its path was kept,
  // though the session was started with both.
  EXPECT_NE(good_.find("\narguments :skyleap\n"), std::string::npos);
  // The game directory and the recording both lie under this parent, so one search covers the
  // paths of both.
  EXPECT_EQ(good_.find(dir_.Path().parent_path().string()), std::string::npos);
}

// --info lists each jump as the session's screens showed it, without playing.
TEST(RecordAndReplay, InfoListsTheJumpsAsTheScreensShowedThem) {
  const e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Anna", "Bert"}));
  const fs::path recording = dir.Path().parent_path() / "session.rec";
  e2e::RunOptions options;
  options.args = {"--record", recording.string()};
  const e2e::GameRun session =
      dir.Run("3\n\n" + FlownJump(45) + FlownJump(40) + "<esc><esc>8\n", options);
  ASSERT_EQ(session.exitCode, 0);
  std::vector<std::pair<std::string, std::string>> shown;  // metres and points of each result panel
  // A result panel is a screen that has both labels. Rows count from 1 to 25, and the values stay
  // text so that they can be compared as printed.
  for (const e2e::Snapshot& snapshot : session.snapshots) {
    std::string metres, points;
    for (int row = 1; row <= 25; ++row) {
      std::istringstream in(snapshot.Row(row));
      std::string label, value;
      in >> label >> value;
      if (label == "Length:") metres = value;
      if (label == "Pts:") points = value;
    }
    if (!metres.empty() && !points.empty()) shown.emplace_back(metres, points);
  }
  // Fatal, since the loop over the listed jumps indexes `shown` with 0 to 2.
  ASSERT_EQ(shown.size(), 3u) << "two jumps flown, one given up";

  options.args = {"--replay", recording.string(), "--info"};
  const e2e::GameRun info = dir.Run("", options);
  EXPECT_EQ(info.exitCode, 0);
  EXPECT_EQ(info.standardError, "");
  EXPECT_TRUE(info.snapshots.empty()) << "nothing was played";
  std::istringstream lines(info.standardOutput);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line.rfind("Recorded by Hobrik's Skyleap ", 0), 0u) << line;
  EXPECT_NE(line.find("; players: Anna, Bert"), std::string::npos) << line;
  std::getline(lines, line);
  EXPECT_EQ(Fields(line),
            (std::vector<std::string>{"jump", "round", "hill", "player", "metres", "points"}));
  for (size_t jump = 0; jump < 3; ++jump) {
    ASSERT_TRUE(std::getline(lines, line)) << "jump " << jump + 1;
    const std::vector<std::string> row = Fields(line);
    // Six fields need a player's name of one word. The check is fatal because the lines below read
    // up to row[5].
    ASSERT_EQ(row.size(), 6u) << line;
    EXPECT_EQ(row[0], std::to_string(jump + 1));
    EXPECT_EQ(row[1], std::to_string(jump + 1)) << "practice counts its jumps as rounds";
    EXPECT_EQ(row[2], "1");
    EXPECT_EQ(std::make_pair(row[4], row[5]), shown[jump]) << line;
  }
  // A fourth line would mean a jump listed that the screens did not show.
  EXPECT_FALSE(std::getline(lines, line)) << line;
}

TEST_F(BadRecordings, ACutRecordingReplaysUpToItsEndAndStops) {
  // Whole lines up to the jump's take-off: the replay flies it, then ends as an interruption.
  const size_t upKey = good_.find(" 4800\n");
  ASSERT_NE(upKey, std::string::npos);
  // The cut keeps the line break of its last line. One byte less and the recording would end
  // inside a line, which is refused with exit code 2 instead of being played.
  const e2e::Replayed replay =
      e2e::ReplayHeadless(Write(good_.substr(0, good_.find('\n', upKey) + 1)));
  // The same code as a session ended by Ctrl-Break, and without an error message.
  EXPECT_EQ(replay.run.exitCode, 255);
  EXPECT_EQ(replay.run.standardError, "");
  EXPECT_NE(replay.run.screenLog.find("=== "), std::string::npos);
}

TEST_F(BadRecordings, AReplayThatEndsOtherwiseThanItsSessionSaysSo) {
  // Start of the final line. "end 0" is 5 characters, so the replay below reads "end 1" with the
  // rest of the line unchanged: only the exit code differs from the session's.
  const size_t end = good_.rfind("\nend 0 ") + 1;
  const e2e::Replayed replay =
      e2e::ReplayHeadless(Write(good_.substr(0, end) + "end 1" + good_.substr(end + 5)));
  EXPECT_EQ(replay.run.exitCode, 250);
  EXPECT_NE(replay.run.standardError.find(
                "went another way than the session: it ended with exit code 0, the session with 1"),
            std::string::npos)
      << replay.run.standardError;
}

// A game directory with another picture than the session's: the program in the build tree
// refuses the replay; one laid out as the package has it (games/skyleap beside
// share/games/skyleap/) takes the picture from its installed files.
TEST_F(BadRecordings, AnotherPictureThanTheSessionsIsTakenFromTheInstalledFilesOrRefused) {
  const e2e::GameDir other;
  std::string picture = other.Read("hill00.pcx");
  // One bit changes and the size does not, so the difference shows only in the picture's contents.
  picture[200] ^= 1;
  other.Write("hill00.pcx", picture);
  const fs::path root = other.Scratch("root");
  fs::create_directories(root / "games");
  fs::copy_file(testing_paths::kBinary, root / "games/skyleap");
  // Gives the owner the right to execute the copy, whatever mode the copying left it with.
  fs::permissions(root / "games/skyleap", fs::perms::owner_all);
  fs::create_directories(root / "share/games");
  fs::copy(testing_paths::kAssetsDir, root / "share/games/skyleap", fs::copy_options::recursive);
  for (const bool installed : {false, true}) {
    SCOPED_TRACE(installed ? "installed" : "in the build tree");
    e2e::RunOptions options;
    options.args = {"--replay", recording_.string()};
    // Without this the run uses the default program, which has no installed files laid out beside
    // it.
    if (installed) options.binary = (root / "games/skyleap").string();
    const e2e::GameRun run = other.Run("", options);
    EXPECT_EQ(run.exitCode, installed ? 0 : 2) << run.standardError;
    // Both sides are true or false: the message must be there when the replay is refused and must
    // be absent when the installed picture was used.
    EXPECT_EQ(run.standardError.find("the replay needs the hill00.pcx the session had") !=
                  std::string::npos,
              !installed)
        << run.standardError;
    EXPECT_EQ(other.Read("hill00.pcx"), picture) << "the game directory's own picture stays";
  }
}

}  // namespace
