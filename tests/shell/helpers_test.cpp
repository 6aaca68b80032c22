// SPDX-License-Identifier: GPL-2.0-or-later
// The pure helpers: points in tenths, the numeric menu input and rounding.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "state/menu_input.h"
#include "state/screen_writing.h"

namespace {

// Feeds tables of inputs and expected results to three helpers that keep no state between the
// calls shown here. Tenths become text without a leading zero, so 5 gives ".5" and -74 gives
// "-7.4". Menu lines become a number or nothing, and halves round away from zero.
TEST(FormatTenths, InsertsThePointBeforeTheLastDigit) {
  const struct {
    long tenths;
    const char* text;
  } cases[] = {
      {905, "90.5"}, {5, ".5"},     {0, ".0"},        {-74, "-7.4"}, {-5, "-.5"},
      {10, "1.0"},   {1300, "130.0"}, {-1000, "-100.0"}, {32767, "3276.7"}, {-10, "-1.0"}, {-9, "-.9"},
  };
  for (const auto& c : cases) EXPECT_EQ(shell::FormatTenths(c.tenths), c.text) << c.tenths;
}

// Blanks may lead but not follow, and a tab does not count as a blank. A number too long for a
// `long` gives no value rather than a clamped one.
TEST(ParseMenuNumber, AcceptsOnlyAWholeIntegerAfterLeadingBlanks) {
  const struct {
    const char* line;
    std::optional<long> value;
  } cases[] = {
      {"8", 8},          {"  8", 8},           {"-1", -1},       {"+3", 3},
      {"007", 7},        {"99", 99},           {"100", 100},     {"-0", 0},
      {"", std::nullopt}, {"   ", std::nullopt}, {"8 ", std::nullopt},
      {"8x", std::nullopt}, {"8.0", std::nullopt}, {"x8", std::nullopt},
      {"-", std::nullopt}, {"+", std::nullopt},   {"- 1", std::nullopt},
      {"\t8", std::nullopt}, {"1 2", std::nullopt}, {"--1", std::nullopt},
      {"99999999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(shell::ParseMenuNumber(c.line), c.value) << '"' << c.line << '"';
}

// 2.5 to 3 rules out rounding to even, and -2.5 to -3 rules out adding a half and taking the
// floor, which gives -2.
TEST(RoundHalfAway, RoundsHalvesAwayFromZero) {
  const struct {
    double x;
    long rounded;
  } cases[] = {
      {0.5, 1}, {1.5, 2}, {2.5, 3}, {-0.5, -1}, {-2.5, -3},
      {2.49, 2}, {-2.49, -2}, {0.0, 0}, {122.5, 123},
  };
  for (const auto& c : cases) EXPECT_EQ(shell::RoundHalfAway(c.x), c.rounded) << c.x;
}

}  // namespace
