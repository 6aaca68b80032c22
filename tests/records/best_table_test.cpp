// SPDX-License-Identifier: GPL-2.0-or-later
// The Best-of-the-Best insertion: where a new result lands among equal and lower scores, and
// what falls out at the bottom.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "records/top_ten.h"
#include "state/game_state.h"

namespace {

using shell::game;

// Entries first.. get the scores in order, named "E<entry>" with place <entry>.
void FillTable(int first, const std::vector<int16_t>& scores) {
  // The table counts entries from 1 and the vector from 0, so scores[0] goes to entry first. Name
  // and place both carry the starting entry, so a line that has moved still tells where it came
  // from.
  for (size_t k = 0; k < scores.size(); ++k) {
    const int entry = first + static_cast<int>(k);
    game.bestName[entry] = "E" + std::to_string(entry);
    game.bestPlace[entry] = static_cast<uint8_t>(entry);
    game.bestScore[entry] = scores[k];
  }
}

// Both ends are included: Names(11, 15) gives five names.
std::vector<std::string> Names(int first, int last) {
  std::vector<std::string> names;
  for (int i = first; i <= last; ++i) names.push_back(game.bestName[i]);
  return names;
}

// table holds entries 1 to 10 before the call, expectedNames the same entries after it. googletest
// finds PrintTo by argument-dependent lookup and prints the label in place of the raw bytes.
struct TopTenCase {
  const char* what;
  std::vector<int16_t> table;
  int16_t score;
  int expectedEntry;  // 0 = does not enter
  std::vector<std::string> expectedNames;
  friend void PrintTo(const TopTenCase& c, std::ostream* out) { *out << c.what; }
};

class TopTenInsertion : public testing::TestWithParam<TopTenCase> {};

// A result goes in above the first entry with a strictly lower score. In the first case 90 passes
// 100 and both 90s, meets 80 at entry 4 and lands there; E4 to E9 move down one and E10 drops out.
// When no entry is lower, EnterBest returns 0 and the names stay as they were.
TEST_P(TopTenInsertion, LandsBelowEqualScoresAndPushesOutTheLast) {
  const TopTenCase& c = GetParam();
  FillTable(1, c.table);
  // The team entries follow directly after entry 10, so they are filled too: a shift that ran past
  // the end of the top ten would show in them.
  FillTable(11, {500, 400, 300, 200, 100});
  const int entry = records::EnterBest(1, 10, "New", 33, c.score);
  EXPECT_EQ(entry, c.expectedEntry) << c.what;
  EXPECT_EQ(Names(1, 10), c.expectedNames) << c.what;
  if (entry != 0) {
    EXPECT_EQ(game.bestPlace[entry], 33);
    EXPECT_EQ(game.bestScore[entry], c.score);
  }
  // Entry 10 has no successor in this list. Landing at 4, the new result pushes the old entry 4 to
  // entry 5, with its place 4 and its score table[3], which is 80.
  if (entry != 0 && entry < 10) {
    // The entries below keep their own place and score as they move down.
    EXPECT_EQ(game.bestPlace[entry + 1], entry);
    EXPECT_EQ(game.bestScore[entry + 1], c.table[entry - 1]);
  }
  // The best teams are a separate list.
  EXPECT_EQ(Names(11, 15), (std::vector<std::string>{"E11", "E12", "E13", "E14", "E15"}));
}

// The scores lie on the edges: 20 equals the last entry and stays out, 21 just gets in. Compared
// as unsigned, -1 would be 65535 and come first; signed, it belongs between 0 and -3, at entry 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, TopTenInsertion,
    testing::Values(TopTenCase{"90 among 100, 90, 90, 80",
                               {100, 90, 90, 80, 70, 60, 50, 40, 30, 20},
                               90,
                               4,
                               {"E1", "E2", "E3", "New", "E4", "E5", "E6", "E7", "E8", "E9"}},
                    TopTenCase{"equal to entry 10",
                               {100, 90, 90, 80, 70, 60, 50, 40, 30, 20},
                               20,
                               0,
                               {"E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9", "E10"}},
                    TopTenCase{"one more than entry 10",
                               {100, 90, 90, 80, 70, 60, 50, 40, 30, 20},
                               21,
                               10,
                               {"E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9", "New"}},
                    TopTenCase{"best of all",
                               {100, 90, 90, 80, 70, 60, 50, 40, 30, 20},
                               101,
                               1,
                               {"New", "E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9"}},
                    TopTenCase{"0 points into a list of zeros",
                               {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                               0,
                               0,
                               {"E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9", "E10"}},
                    TopTenCase{"1 point into a list of zeros",
                               {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                               1,
                               1,
                               {"New", "E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9"}},
                    TopTenCase{"negative scores compare signed",
                               {5, 0, -3, -3, -3, -3, -3, -3, -3, -3},
                               -1,
                               3,
                               {"E1", "E2", "New", "E3", "E4", "E5", "E6", "E7", "E8", "E9"}}));

// The return value is the entry number in the whole table, 11, not place 1 of the list. All five
// teams move down, so the 30 from entry 14 ends up in entry 15 and the 20 is lost.
TEST(BestTeamsInsertion, FirstPlaceIsEntry11AndEntry15IsLost) {
  FillTable(1, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
  FillTable(11, {50, 40, 40, 30, 20});
  EXPECT_EQ(records::EnterBest(11, 15, "Team", 2, 51), 11);
  EXPECT_EQ(Names(11, 15), (std::vector<std::string>{"Team", "E11", "E12", "E13", "E14"}));
  EXPECT_EQ(game.bestScore[15], 30);
  EXPECT_EQ(game.bestName[10], "E10");  // the top ten is untouched
}

TEST(BestTeamsInsertion, EqualScoresKeepTheOlderTeamAhead) {
  FillTable(11, {50, 40, 40, 30, 20});
  // 40 equals entries 12 and 13, so the newcomer goes below both, to 14.
  EXPECT_EQ(records::EnterBest(11, 15, "Team", 2, 40), 14);
  EXPECT_EQ(Names(11, 15), (std::vector<std::string>{"E11", "E12", "E13", "Team", "E14"}));
  // The list now reads 50, 40, 40, 40, 30. The old 20 has dropped out, and a new 20 is below the
  // last entry.
  EXPECT_EQ(records::EnterBest(11, 15, "Late", 2, 20), 0);
}

}  // namespace
