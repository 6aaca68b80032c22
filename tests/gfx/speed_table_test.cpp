// SPDX-License-Identifier: GPL-2.0-or-later
// The calibration's arithmetic: the wrap of the hundredths at the full second and the slowing
// rate chosen for each elapsed time.
#include <gtest/gtest.h>

#include "gfx/speed_table.h"

namespace {

struct TimingCase {
  uint16_t start, end;
  uint16_t reportedEnd;
  uint8_t elapsed, rate;
};

class SpeedTable : public testing::TestWithParam<TimingCase> {};

TEST_P(SpeedTable, ElapsedHundredthsGiveTheSlowingRate) {
  const TimingCase& c = GetParam();
  gfx::SpeedTiming timing = gfx::TimingOf(c.start, c.end);
  EXPECT_EQ(timing.start, c.start);
  EXPECT_EQ(timing.end, c.reportedEnd);
  EXPECT_EQ(timing.elapsed, c.elapsed);
  EXPECT_EQ(gfx::SlowingRateFor(timing.elapsed), c.rate);
}

INSTANTIATE_TEST_SUITE_P(
    Clock, SpeedTable,
    testing::Values(TimingCase{40, 40, 40, 0, 20}, TimingCase{0, 1, 1, 1, 15},
                    TimingCase{10, 12, 12, 2, 10}, TimingCase{10, 13, 13, 3, 9},
                    TimingCase{10, 14, 14, 4, 8}, TimingCase{10, 15, 15, 5, 7},
                    TimingCase{10, 16, 16, 6, 6}, TimingCase{10, 17, 17, 7, 5},
                    TimingCase{10, 18, 18, 8, 4}, TimingCase{10, 19, 19, 9, 3},
                    TimingCase{10, 20, 20, 10, 2}, TimingCase{10, 21, 21, 11, 1},
                    TimingCase{10, 22, 22, 12, 0}, TimingCase{0, 99, 99, 99, 0},
                    // Across the full second: only the hundredths are compared.
                    TimingCase{95, 3, 103, 8, 4}, TimingCase{99, 0, 100, 1, 15},
                    TimingCase{50, 49, 149, 99, 0}));

}  // namespace
