// SPDX-License-Identifier: GPL-2.0-or-later
// The menus' number input: only a whole integer after leading blanks is a choice.
#include <gtest/gtest.h>

#include <optional>

#include "state/menu_input.h"

namespace {

// A std::nullopt row means the whole line is refused: "  8" gives 8, but "8 " and "8x" give
// nothing. A tab is no leading blank, and a number too large for long is refused, not clamped.
TEST(ParseMenuNumber, AcceptsOnlyAWholeIntegerAfterLeadingBlanks) {
  const struct {
    const char* line;
    std::optional<long> value;
  } cases[] = {
      {"8", 8},
      {"  8", 8},
      {"-1", -1},
      {"+3", 3},
      {"007", 7},
      {"99", 99},
      {"100", 100},
      {"-0", 0},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"8 ", std::nullopt},
      {"8x", std::nullopt},
      {"8.0", std::nullopt},
      {"x8", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"- 1", std::nullopt},
      {"\t8", std::nullopt},
      {"1 2", std::nullopt},
      {"--1", std::nullopt},
      {"99999999999999999999999", std::nullopt},
  };
  // The quotes in the message make blanks visible when a row fails.
  for (const auto& c : cases)
    EXPECT_EQ(shell::ParseMenuNumber(c.line), c.value) << '"' << c.line << '"';
}

}  // namespace
