// SPDX-License-Identifier: GPL-2.0-or-later
// The recorded sessions beside this file replay headless to what they showed when recorded:
// every screen waited on, every tone, the final data files and exit code. A change of the
// game's behaviour shows as a replay that departs, at the first screen that differs. Record
// them again with record.sh only when the behaviour changes on purpose.
#include <stdio.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "support/game_run.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSessions = fs::path(testing_paths::kTestsDir) / "sessions";

// The screen log a session showed when it was recorded (NAME.screens.gz).
e2e::GameRun RecordedScreens(const std::string& name) {
  e2e::GameRun recorded;
  const std::string command = "gzip -dc '" + (kSessions / (name + ".screens.gz")).string() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return recorded;
  char buffer[65536];
  for (size_t got; (got = ::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    recorded.screenLog.append(buffer, got);
  EXPECT_EQ(::pclose(pipe), 0) << command;
  e2e::ParseScreenLog(recorded);
  return recorded;
}

std::string Shown(const e2e::Snapshot& screen) {
  std::string text =
      "screen " + std::to_string(screen.number) + (screen.graphics ? " (graphics)\n" : " (text)\n");
  for (const std::string& row : screen.rows) text += row + "\n";
  return text;
}

struct Session {
  const char* name;
  // The cup and the practice start from hill records of 1 m. A cup's test jump sets Helsinki's
  // record; free practice keeps it. (The team competition plays on the supplied records.)
  std::optional<bool> setsHelsinkisRecord;
};

void PrintTo(const Session& session, std::ostream* out) { *out << session.name; }

class RecordedSession : public testing::TestWithParam<Session> {};

TEST_P(RecordedSession, ReplaysToTheScreensItShowedWhenRecorded) {
  const fs::path recording = kSessions / (std::string(GetParam().name) + ".rec");
  ASSERT_TRUE(fs::is_regular_file(recording)) << recording;
  const e2e::GameRun recorded = RecordedScreens(GetParam().name);
  ASSERT_FALSE(recorded.snapshots.empty());
  const e2e::Replayed replay = e2e::ReplayHeadless(recording);
  EXPECT_EQ(replay.run.exitCode, 0)
      << "the replay departed from its session: " << replay.run.standardError;
  EXPECT_EQ(replay.run.standardError, "");
  EXPECT_TRUE(replay.playersFilesUntouched);

  const size_t both = std::min(recorded.snapshots.size(), replay.run.snapshots.size());
  for (size_t i = 0; i < both; ++i) {
    ASSERT_EQ(Shown(replay.run.snapshots[i]), Shown(recorded.snapshots[i]))
        << "the first screen that departs";
  }
  EXPECT_EQ(replay.run.snapshots.size(), recorded.snapshots.size()) << "screens waited on";
  EXPECT_EQ(replay.run.tones, recorded.tones);

  ASSERT_TRUE(replay.dataFiles.count("topten.hob"));
  const bool kept =
      replay.dataFiles.at("topten.hob").find("\r\nHolder 0\r\n1\r\n") != std::string::npos;
  if (GetParam().setsHelsinkisRecord) {
    EXPECT_EQ(kept, !*GetParam().setsHelsinkisRecord);
  }
}

INSTANTIATE_TEST_SUITE_P(Sessions, RecordedSession,
                         testing::Values(Session{"cup", true}, Session{"team", std::nullopt},
                                         Session{"practice", false}),
                         [](const testing::TestParamInfo<Session>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
