// SPDX-License-Identifier: GPL-2.0-or-later
// The season statistics on the headless device: the empty cup table right after start-up, and
// the screen saved to "stats".
#include <gtest/gtest.h>

#include <string>

#include "records_fixtures.h"
#include "support/game_run.h"

namespace {

using records_test::Cells;
using records_test::Padded;
using records_test::Place;
using records_test::SnapshotRow;

void PrepareTwoPlayers(const e2e::GameDir& dir) {
  // The tables are left empty, but TopTenFile still writes all 75 lines, with blank names and
  // zeros.
  records_test::TopTenTables tables;
  dir.Write("topten.hob", records_test::TopTenFile(tables));
  dir.Write("config.hob", e2e::ConfigFile({"Matti", "Janne"}));
}

TEST(SeasonStats, RightAfterStartUpShowsTheEmptyCupTable) {
  e2e::GameDir dir;
  PrepareTwoPlayers(dir);
  // 7 with Enter opens the statistics, x closes them without saving, and 8 with Enter ends the
  // game.
  const e2e::GameRun run = dir.Run("7\nx8\n");
  ASSERT_EQ(run.exitCode, 0);
  const e2e::Snapshot* stats = run.Find("HOBRIK'S CUP STATISTICS");
  ASSERT_NE(stats, nullptr);

  std::u32string expected[26];
  // Every row starts blank, so rows 7 to 24 are also checked for stray text.
  for (auto& row : expected) row = Padded(U"");
  expected[1] = Padded(U"                  --- HOBRIK'S CUP STATISTICS ---");
  expected[2] = std::u32string(80, U'*');
  expected[3] = Place({{16, U"Matti"}, {33, U"Janne"}});
  expected[4] = Padded(U"   Event       Pl. Pts HC  12   Pl. Pts HC  12   ");
  expected[5] = std::u32string(80, U'-');
  // With no events played, the totals follow the rule on row 5 directly. The second player's
  // fields are 17 columns right of the first's: 19 and 36 for the points, 24 and 41 for the
  // standing, which is a dash while there are no points.
  expected[6] = Place({{1, U"Total:"}, {19, U"  0"}, {24, U" -"}, {36, U"  0"}, {41, U" -"}});
  expected[25] = Padded(U"ESC - bails out");
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(SnapshotRow(*stats, row), expected[row]) << "row " << row;
  }
  EXPECT_FALSE(dir.Exists("stats"));
}

class SeasonStatsSave : public testing::TestWithParam<const char*> {};

TEST_P(SeasonStatsSave, WritesTheScreenBeforeTheConfirmation) {
  e2e::GameDir dir;
  PrepareTwoPlayers(dir);
  const e2e::GameRun run = dir.Run(std::string("7\n") + GetParam() + "x8\n");
  ASSERT_EQ(run.exitCode, 0);
  // The helper compares the file with the screen as it was before the confirmation, and expects
  // the confirmed screen to be the very next one logged.
  records_test::ExpectSavedScreen(run, dir, "HOBRIK'S CUP STATISTICS",
                                  "Screen saved in to file: STATS", "stats");
}

// S, s, and the Delete key, whose second code is that of S.
INSTANTIATE_TEST_SUITE_P(Keys, SeasonStatsSave, testing::Values("S", "s", "<del>"));

}  // namespace
