// SPDX-License-Identifier: GPL-2.0-or-later
// The screen writing's number helpers: points in tenths and rounding.
#include <gtest/gtest.h>

#include <string>

#include "state/screen_writing.h"

namespace {

// A value below one unit gets no zero before the point, so 5 gives ".5" and 0 gives ".0", and a
// minus sign goes in front of the point: -5 gives "-.5".
TEST(FormatTenths, InsertsThePointBeforeTheLastDigit) {
  const struct {
    long tenths;
    const char* text;
  } cases[] = {
      {905, "90.5"},     {5, ".5"},     {0, ".0"},       {-74, "-7.4"},
      {-5, "-.5"},       {10, "1.0"},   {1300, "130.0"}, {-1000, "-100.0"},
      {32767, "3276.7"}, {-10, "-1.0"}, {-9, "-.9"},
  };
  for (const auto& c : cases) EXPECT_EQ(shell::FormatTenths(c.tenths), c.text) << c.tenths;
}

// Halves do not go to the even neighbour: 2.5 gives 3, and -2.5 gives -3.
TEST(RoundHalfAway, RoundsHalvesAwayFromZero) {
  const struct {
    double x;
    long rounded;
  } cases[] = {
      {0.5, 1},  {1.5, 2},    {2.5, 3}, {-0.5, -1},   {-2.5, -3},
      {2.49, 2}, {-2.49, -2}, {0.0, 0}, {122.5, 123},
  };
  for (const auto& c : cases) EXPECT_EQ(shell::RoundHalfAway(c.x), c.rounded) << c.x;
}

}  // namespace
