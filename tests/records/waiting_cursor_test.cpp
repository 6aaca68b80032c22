// SPDX-License-Identifier: GPL-2.0-or-later
// Where the records screens leave the cursor while they wait for their key: the place their
// layout names, or just after the hint or the confirmation on the bottom row.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "records/hall_of_fame.h"
#include "records/season_stats.h"
#include "records/top_ten.h"
#include "records_fixtures.h"
#include "support/in_process.h"

namespace {

using in_process::Returns;

using competition::state;

struct WaitingScreen {
  const char* what;
  void (*show)();
  int16_t eventNumber;  // of the competition the statistics show
  const char* keys;
  int column, row;  // relative to the window in force while waiting
  friend void PrintTo(const WaitingScreen& screen, std::ostream* out) { *out << screen.what; }
};

class WaitingCursor : public records_test::RecordsScreen,
                      public testing::WithParamInterface<WaitingScreen> {};

TEST_P(WaitingCursor, StandsWhereTheScreenAsksForItsKey) {
  const WaitingScreen& screen = GetParam();
  state.eventNumber = screen.eventNumber;
  ASSERT_FALSE(Returns(screen.keys, screen.show));
  EXPECT_EQ(pc::console::CursorColumn(), screen.column);
  EXPECT_EQ(pc::console::CursorRow(), screen.row);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WaitingCursor,
    testing::Values(
        WaitingScreen{"hall of fame", records::ShowHallOfFame, 0, "", 5, 7},
        WaitingScreen{"hall of fame after S", records::ShowHallOfFame, 0, "S", 33, 25},
        WaitingScreen{"top ten", [] { records::ShowTopTen(1); }, 0, "", 3, 6},
        WaitingScreen{"best teams", records::ShowBestTeams, 0, "", 14, 6},
        WaitingScreen{"statistics with their hint", records::ShowSeasonStats, 3, "", 16, 25},
        WaitingScreen{"statistics of a finished cup", records::ShowSeasonStats, 15, "", 1, 25},
        WaitingScreen{"statistics after S", records::ShowSeasonStats, 3, "S", 31, 25}));

}  // namespace
