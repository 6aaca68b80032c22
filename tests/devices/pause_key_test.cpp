// SPDX-License-Identifier: GPL-2.0-or-later
// The Pause key as the headless key script types it (<pause>): the PC holds the program until
// the next key and swallows that key, as its keyboard handler did.
#include <gtest/gtest.h>

#include "support/game_run.h"

namespace {

TEST(PauseKey, TheKeyThatEndsThePauseNeverReachesTheGame) {
  struct Case {
    const char* keys;
    int exitCode;  // the menu's 8 saves and ends (0); "98" is no choice, then the script ends (255)
  };
  for (const Case& c : {Case{"<pause>98\n", 0}, Case{"98\n", 255}, Case{"<pause><pause>98\n", 0}}) {
    SCOPED_TRACE(c.keys);
    const e2e::GameDir dir;
    const e2e::GameRun run = dir.Run(c.keys);
    EXPECT_EQ(run.exitCode, c.exitCode);
  }
}

}  // namespace
