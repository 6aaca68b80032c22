// SPDX-License-Identifier: GPL-2.0-or-later
// The ranking rule of every standings list and the players' jump order, in process.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "competition/cup.h"
#include "state/competition_state.h"
#include "state/game_state.h"

namespace {

using competition::RankByPoints;
using competition::state;

// Points of competitors 1..n (index 0 unused), ranked into places 1..n; returns places 1..n.
std::vector<int> Rank(const std::vector<int16_t>& points, bool everyone) {
  const int n = static_cast<int>(points.size()) - 1;
  std::vector<uint8_t> ranking(points.size(), 99);  // stale entries must be cleared
  RankByPoints(points.data(), n, ranking.data(), everyone);
  return {ranking.begin() + 1, ranking.end()};
}

struct RankCase {
  const char* what;
  std::vector<int16_t> points;
  bool everyone;
  std::vector<int> places;
};

class RankByPointsCases : public testing::TestWithParam<RankCase> {};

TEST_P(RankByPointsCases, OrdersAsTheGameDoes) {
  EXPECT_EQ(Rank(GetParam().points, GetParam().everyone), GetParam().places) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Rankings, RankByPointsCases,
    testing::Values(
        RankCase{"equal points keep the lower index first", {0, 5, 7, 5, 7}, true, {2, 4, 1, 3}},
        RankCase{"zero and negative points are ranked after everyone with more",
                 {0, -74, 0, 30, -10, 0},
                 true,
                 {3, 2, 5, 4, 1}},
        RankCase{"all negative, ties stable", {0, -3, -3, -5, -1}, true, {4, 1, 2, 3}},
        RankCase{"standings: only positive totals, the rest of the places empty",
                 {0, 0, 12, -5, 12, 3},
                 false,
                 {2, 4, 5, 0, 0}},
        RankCase{"standings: nobody with points leaves every place empty",
                 {0, 0, -1, 0},
                 false,
                 {0, 0, 0}},
        RankCase{"standings: a single positive total after zeros",
                 {0, 0, 0, 0, 1},
                 false,
                 {4, 0, 0, 0}}));

// The game's rule is a stable sort by points, highest first; check it on a full field of fifty
// with many ties and negative totals, against the library's stable sort.
TEST(RankByPoints, FiftyCompetitorsMatchAStableSort) {
  std::mt19937 draw(1994);
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<int16_t> points(51, 0);
    for (int i = 1; i <= 50; ++i) points[i] = static_cast<int16_t>(int(draw() % 21) - 5);
    for (bool everyone : {true, false}) {
      std::vector<int> expected(50);
      std::iota(expected.begin(), expected.end(), 1);
      std::stable_sort(expected.begin(), expected.end(),
                       [&](int a, int b) { return points[a] > points[b]; });
      if (!everyone) {
        for (int& index : expected) {
          if (points[index] <= 0) index = 0;
        }
      }
      ASSERT_EQ(Rank(points, everyone), expected) << "trial " << trial << " everyone " << everyone;
    }
  }
}

class JumpOrder : public testing::Test {
 protected:
  void SetUp() override { competition::ResetCompetitionState(); }
  std::vector<int> Order(int players, int16_t event, int16_t round, std::vector<uint8_t> places) {
    shell::game.playerCount = static_cast<uint8_t>(players);
    state.eventNumber = event;
    state.roundNumber = round;
    for (size_t p = 1; p < places.size(); ++p) state.playerPlace[p] = places[p];
    competition::ComputeJumpOrder();
    return {state.jumpOrder.begin() + 1, state.jumpOrder.end()};
  }
};

TEST_F(JumpOrder, FirstEventTestRoundAndRoundOneGoInPlayerOrder) {
  for (int16_t round : {-1, 1}) {
    EXPECT_EQ(Order(4, 1, round, {0, 1, 2, 3, 4}), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(state.playerPlace[1], 50);
    EXPECT_EQ(state.playerPlace[4], 47);
    EXPECT_EQ(Order(3, 1, round, {0, 1, 2, 3}), (std::vector<int>{1, 2, 3, 1}));
  }
}

TEST_F(JumpOrder, LaterEventsFollowTheStandingBestLast) {
  EXPECT_EQ(Order(4, 2, 1, {0, 3, 1, 20, 7}), (std::vector<int>{3, 4, 1, 2}));
  EXPECT_EQ(Order(2, 9, -1, {0, 1, 49}), (std::vector<int>{2, 1, 1, 1}));
  // The places are read as they stand: no reset after the first event.
  EXPECT_EQ(state.playerPlace[1], 1);
}

TEST_F(JumpOrder, SecondRoundOfTheFirstEventFollowsTheFirstRound) {
  EXPECT_EQ(Order(2, 1, 2, {0, 10, 2}), (std::vector<int>{1, 2, 1, 1}));
  EXPECT_EQ(Order(2, 1, 2, {0, 2, 10}), (std::vector<int>{2, 1, 1, 1}));
  EXPECT_EQ(state.playerPlace[1], 2);
}

TEST_F(JumpOrder, OnePlayerAlwaysJumpsAlone) {
  EXPECT_EQ(Order(1, 7, 2, {0, 13}), (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(JumpOrder, EqualPlacesStillLetEveryPlayerJumpOnceLowerNumberFirst) {
  // Player 1 without cup points counts as 50; player 3 without them as 48, which player 2 holds.
  EXPECT_EQ(Order(3, 5, 1, {0, 50, 48, 48}), (std::vector<int>{1, 2, 3, 1}));
  EXPECT_EQ(Order(4, 5, 2, {0, 7, 7, 7, 7}), (std::vector<int>{1, 2, 3, 4}));
}

// Every combination of places 1..3 for up to four players: a permutation of the players,
// worst place first.
TEST_F(JumpOrder, AlwaysAPermutationWorstPlacedFirst) {
  for (int players = 1; players <= 4; ++players) {
    int combinations = 1;
    for (int p = 1; p <= players; ++p) combinations *= 3;
    for (int code = 0; code < combinations; ++code) {
      std::vector<uint8_t> places(players + 1, 0);
      for (int p = 1, rest = code; p <= players; ++p, rest /= 3) places[p] = uint8_t(1 + rest % 3);
      std::vector<int> order = Order(players, 3, 1, places);
      order.resize(players);
      std::vector<int> sorted = order;
      std::sort(sorted.begin(), sorted.end());
      std::vector<int> everyone(players);
      std::iota(everyone.begin(), everyone.end(), 1);
      ASSERT_EQ(sorted, everyone) << "players " << players << " code " << code;
      for (int k = 1; k < players; ++k) {
        ASSERT_GE(places[order[k - 1]], places[order[k]])
            << "players " << players << " code " << code;
      }
    }
  }
}

}  // namespace
