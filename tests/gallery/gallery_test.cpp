// SPDX-License-Identifier: GPL-2.0-or-later
// The gallery of docs/replays/: each hill's recording replays headless to its end with every
// checkpoint met, and its one jump, on its hill, beats the record of the supplied data files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "gallery/record_jump.h"
#include "state/game_state.h"
#include "support/game_run.h"

namespace {

namespace fs = std::filesystem;

fs::path Recording(int hill) {
  char name[16];
  std::snprintf(name, sizeof name, "hill%02d.rec", hill);
  return fs::path(SKYLEAP_REPLAYS_DIR) / name;
}

TEST(Gallery, EachHillsJumpReplaysWithItsCheckpointAndBeatsTheHillRecord) {
  for (int hill = 0; hill < shell::kHillCount; ++hill) {
    const fs::path recording = Recording(hill);
    ASSERT_TRUE(fs::exists(recording)) << recording;
    const e2e::Replayed replayed = e2e::ReplayHeadless(recording);
    EXPECT_EQ(replayed.run.exitCode, 0) << recording << ": " << replayed.run.standardError;

    const e2e::GameDir dir;
    e2e::RunOptions info;
    info.args = {"--replay", recording.string(), "--info"};
    const std::vector<gallery::ListedJump> jumps =
        gallery::ListedJumps(dir.Run("", info).standardOutput);
    ASSERT_EQ(jumps.size(), 1u) << recording;
    EXPECT_EQ(jumps[0].hill, hill + 1) << recording;
    EXPECT_GT(jumps[0].metres, gallery::HillRecord(hill)) << recording;
  }
}

}  // namespace
