// SPDX-License-Identifier: GPL-2.0-or-later
// A sweep of interruptions through recorded sessions: a practice, a cup and a team competition,
// each with a Pause, a Ctrl-Break or a Pause then a Ctrl-Break before one of its keys, recorded
// headless and replayed: every replay ends as its session did, screens and files alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/game_run.h"

namespace {

namespace fs = std::filesystem;

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

std::string FlownJump(int frames) { return "<up><wait " + std::to_string(frames) + "><up><wait 100>t "; }
const std::string kGiveUp = "<esc> ";

struct Sweep {
  const char* what;
  std::vector<std::string> players;
  std::string keys;
};

const Sweep kSessions[] = {
    {"practice", {"Anna"}, "3\n\n" + FlownJump(45) + FlownJump(40) + "<esc><esc>8\n"},
    {"cup", {"Anna"}, "1\n" + FlownJump(45) + " " + kGiveUp + "  " + Repeat(kGiveUp + " " + kGiveUp + "  ", 14) + " 8\n"},
    {"team", {"Anna", "Bert", "Carl", "Dora"}, "2\n\n " + FlownJump(45) + Repeat(kGiveUp + " ", 7) + " " +
                                                    Repeat(Repeat(kGiveUp + " ", 8) + " ", 5) + "8\n"},
};

struct Interruption {
  const char* what;
  std::string keys;
};

const Interruption kInterruptions[] = {
    {"pause", "<pause>"},
    {"ctrl-break", "<ctrl-break>"},
    {"pause-then-break", "<pause><ctrl-break>"},
};

// The script's keys one by one: a <name> is one key, as is every other character.
std::vector<std::string> Tokens(const std::string& keys) {
  std::vector<std::string> tokens;
  for (size_t at = 0; at < keys.size();) {
    const size_t end = keys[at] == '<' ? keys.find('>', at) + 1 : at + 1;
    tokens.push_back(keys.substr(at, end - at));
    at = end;
  }
  return tokens;
}

// Every `stride`-th position, starting at `offset`: the three interruptions share the positions
// out between them, so that together they meet every one of them.
constexpr size_t kPositionsPerTest = 45;

class RecordSweep : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(RecordSweep, EveryInterruptedSessionReplaysExactly) {
  const Sweep& session = kSessions[std::get<0>(GetParam())];
  const int kind = std::get<1>(GetParam());
  const Interruption& interruption = kInterruptions[kind];
  const std::vector<std::string> tokens = Tokens(session.keys);
  const size_t positions = tokens.size() + 1;
  const size_t stride = (positions + kPositionsPerTest - 1) / kPositionsPerTest;
  for (size_t position = kind % stride; position < positions; position += stride) {
    std::string keys;
    for (size_t i = 0; i < tokens.size(); ++i) keys += (i == position ? interruption.keys : "") + tokens[i];
    if (position == tokens.size()) keys += interruption.keys;
    SCOPED_TRACE(std::string(session.what) + ", " + interruption.what + " before key " + std::to_string(position));
    const e2e::GameDir dir;
    dir.Write("config.hob", e2e::ConfigFile(session.players, 20, "Snow Owls"));
    const fs::path recording = dir.Path().parent_path() / "session.rec";
    e2e::RunOptions options;
    options.seed = 11;
    options.args = {"--record", recording.string()};
    const e2e::GameRun recorded = dir.Run(keys, options);
    const e2e::Replayed replay = e2e::ReplayHeadless(recording);
    EXPECT_EQ(replay.run.exitCode, recorded.exitCode) << replay.run.standardError;
    EXPECT_EQ(replay.run.standardError, "");
    EXPECT_EQ(replay.run.standardOutput, recorded.standardOutput) << "the final screen";
    EXPECT_EQ(replay.run.screenLog, recorded.screenLog) << "every screen waited on, every tone";
    for (const char* name : {"topten.hob", "config.hob"}) {
      ASSERT_TRUE(replay.dataFiles.count(name)) << name;
      EXPECT_EQ(replay.dataFiles.at(name), dir.Read(name)) << name;
    }
    if (::testing::Test::HasFailure()) return;  // one failing position says enough
  }
}

INSTANTIATE_TEST_SUITE_P(SessionsAndInterruptions, RecordSweep,
                         ::testing::Combine(::testing::Range(0, 3), ::testing::Range(0, 3)),
                         [](const auto& info) {
                           std::string name = std::string(kSessions[std::get<0>(info.param)].what) + "_" +
                                              kInterruptions[std::get<1>(info.param)].what;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
