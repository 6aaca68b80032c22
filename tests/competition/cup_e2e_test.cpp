// SPDX-License-Identifier: GPL-2.0-or-later
// Whole cups on the headless device, screen by screen: the jumps in their order, the two
// scoreboards and the situation of every event, the final results and the statistics; the quit
// prompt and F10 on a jump, a scoreboard and the situation.
#include <string>
#include <vector>

#include "competition_e2e.h"

namespace competition_e2e {
namespace {

const std::vector<std::string> kPlayers = {"Anna", "Bert", "Carl", "Dora"};

std::string RoundKeys(const std::vector<std::string>& jumps) {
  std::string keys;
  for (const std::string& jump : jumps) keys += jump;
  return keys;
}

// Every jump of a cup given up, except where `event1Round1` says otherwise for event 1.
std::string CupKeys(int players, bool testJumps, std::vector<std::string> event1Round1 = {}) {
  if (event1Round1.empty()) event1Round1.assign(players, kGiveUp);
  const std::string gaveUp = Repeat(kGiveUp, players);
  std::string keys = "1\n";
  for (int event = 1; event <= 15; ++event) {
    if (testJumps) keys += gaveUp;
    keys += (event == 1 ? RoundKeys(event1Round1) : gaveUp) + " ";  // round 1, scoreboard
    keys += gaveUp + " ";                                           // round 2, scoreboard
    keys += " ";  // the situation, or the final results
  }
  return keys + " 8\n";  // the statistics, then leave
}

// Every place of the scoreboard is filled in its column, the points fall or stay from place to
// place, and column 56 ends at row 12.
void CheckScoreboard(const e2e::Snapshot& screen) {
  int previous = 1 << 30;
  for (int place = 1; place <= 50; ++place) {
    EXPECT_NE(NameAtPlace(screen, place), "") << "screen " << screen.number << ", place " << place;
    const int points = PointsAtPlace(screen, place, true);
    EXPECT_LE(points, previous) << "screen " << screen.number << ", place " << place;
    previous = points;
  }
  for (int row = 13; row <= 22; ++row) {
    EXPECT_EQ(Trim(Cells(screen, 56, row, 25)), "")
        << "screen " << screen.number << ", row " << row;
  }
  EXPECT_EQ(Trim(screen.Row(25)), "Press a key, man...");
}

// The listed places run from 1 without a gap, with cup points falling or staying; returns how
// many are listed.
int CheckSituation(const e2e::Snapshot& screen) {
  int listed = 0;
  while (listed < 50 && NameAtPlace(screen, listed + 1) != "") ++listed;
  for (int place = listed + 1; place <= 50; ++place) {
    EXPECT_EQ(Trim(Cells(screen, PlaceColumn(place), PlaceRow(place), 25)), "")
        << "screen " << screen.number << ", place " << place;
  }
  for (int place = 2; place <= listed; ++place) {
    EXPECT_LE(PointsAtPlace(screen, place, false), PointsAtPlace(screen, place - 1, false));
  }
  EXPECT_EQ(Trim(screen.Row(25)), "ESC - be a quitter, T - sTats");
  return listed;
}

// Each player's place on a list screen, 51 - p when the player is not listed.
std::vector<int> PlayerPlaces(const e2e::Snapshot& screen, int players) {
  std::vector<int> places(players + 1, 0);
  for (int p = 1; p <= players; ++p) places[p] = 51 - p;
  for (int place = 1; place <= 50; ++place) {
    const std::string name = NameAtPlace(screen, place);
    for (int p = 1; p <= players; ++p) {
      if (name == kPlayers[p - 1]) places[p] = place;
    }
  }
  return places;
}

struct Seen {
  std::vector<std::vector<int>> round2Orders;  // per event
};

// Walks a whole cup from the menu's "1" to the menu after the statistics.
Seen WalkCup(Walk& walk, int players, bool testJumps) {
  Seen seen;
  std::vector<int> standing(players + 1);
  for (int p = 1; p <= players; ++p) standing[p] = 51 - p;
  for (int event = 1; event <= 15; ++event) {
    const std::string eventLine = "Event: " + std::to_string(event);
    const std::vector<int> firstOrder = OrderByPlaces(standing);
    auto jumps = [&](const std::vector<int>& order, const std::string& roundLine) {
      for (int p : order) {
        if (!walk.Next(Ready(kPlayers[p - 1], roundLine, eventLine))) return false;
        if (!walk.Next("press")) return false;
      }
      return true;
    };
    if (testJumps && !jumps(firstOrder, "Test jump")) return seen;
    if (!jumps(firstOrder, "Round: 1")) return seen;
    const std::string board = "scoreboard " + std::to_string(event) + " - " + HillName(event - 1);
    const e2e::Snapshot* first = walk.Next(board + " - Round 1");
    if (!first) return seen;
    CheckScoreboard(*first);

    const std::vector<int> secondOrder = OrderByPlaces(PlayerPlaces(*first, players));
    seen.round2Orders.push_back(secondOrder);
    if (!jumps(secondOrder, "Round: 2")) return seen;
    const e2e::Snapshot* second = walk.Next(board + " - Round 2");
    if (!second) return seen;
    CheckScoreboard(*second);

    if (event == 15) break;
    const e2e::Snapshot* situation = walk.Next("situation " + std::to_string(event));
    if (!situation) return seen;
    const int listed = CheckSituation(*situation);
    if (event == 1) {
      EXPECT_EQ(listed, 15) << "after event 1 exactly fifteen have cup points";
    }
    EXPECT_GE(listed, 15);
    standing = PlayerPlaces(*situation, players);
  }
  const e2e::Snapshot* final = walk.Next("final results");
  if (final) {
    EXPECT_EQ(Trim(final->Row(25)), "") << "no bottom line on the final results";
    EXPECT_NE(NameAtPlace(*final, 15), "");
  }
  walk.Next("cup stats");
  walk.Next("menu");
  return seen;
}

struct CupCase {
  int players;
  bool testJumps;
};

class WholeCup : public testing::TestWithParam<CupCase> {};

TEST_P(WholeCup, EveryEventScreenByScreen) {
  const CupCase& c = GetParam();
  e2e::GameDir dir;
  const std::vector<std::string> players(kPlayers.begin(), kPlayers.begin() + c.players);
  dir.Write("config.hob", e2e::ConfigFile(players, 20, "Team Hobrik", 0, 0, c.testJumps ? 1 : 0));
  const e2e::GameRun run = dir.Run(CupKeys(c.players, c.testJumps), Seed(11));
  ASSERT_EQ(run.exitCode, 0) << run.standardOutput;

  Walk walk(run);
  ASSERT_TRUE(walk.Next("menu"));
  WalkCup(walk, c.players, c.testJumps);
  EXPECT_EQ(walk.Left(), 1u) << "only the screen at exit is left";
}

INSTANTIATE_TEST_SUITE_P(Cups, WholeCup,
                         testing::Values(CupCase{1, false}, CupCase{1, true}, CupCase{4, false},
                                         CupCase{4, true}),
                         [](const testing::TestParamInfo<CupCase>& info) {
                           return std::to_string(info.param.players) + "Players" +
                                  (info.param.testJumps ? "WithTestJumps" : "WithoutTestJumps");
                         });

// Dora, player 4, really jumps in round 1 of event 1 and lands far behind the others, who give
// up with 0 points: round 2 follows the places after round 1, so she jumps first.
TEST(CupOrder, SecondRoundFollowsThePlacesAfterTheFirst) {
  e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile(kPlayers));
  const e2e::GameRun run =
      dir.Run(CupKeys(4, false, {kGiveUp, kGiveUp, kGiveUp, kLeftAlone}), Seed(11));
  ASSERT_EQ(run.exitCode, 0) << run.standardOutput;
  Walk walk(run);
  ASSERT_TRUE(walk.Next("menu"));
  const Seen seen = WalkCup(walk, 4, false);
  ASSERT_FALSE(seen.round2Orders.empty());
  EXPECT_EQ(seen.round2Orders[0], (std::vector<int>{4, 1, 2, 3}));
}

// The cup up to the situation after event 1, where the key is ESC.
std::string UpToFirstSituation() { return "1\n" + kGiveUp + " " + kGiveUp + " "; }

const std::string kAfterEventOne = Ready("Anna", "Round: 1", "Event: 2");

TEST(CupQuitPrompt, YesWordAndEmptyLine) {
  struct Answer {
    const char* line;
    bool stops;
  };
  for (const Answer answer : {Answer{"y", true}, Answer{"Y", true}, Answer{"yes", false},
                              Answer{"", false}, Answer{"n", false}}) {
    e2e::GameDir dir;
    dir.Write("config.hob", e2e::ConfigFile({"Anna"}));
    // After a "go on", F10 at the next "Ready..." ends the cup at once.
    const e2e::GameRun run =
        dir.Run(UpToFirstSituation() + "<esc>" + answer.line + "\n<f10>8\n", Seed(3));
    ASSERT_EQ(run.exitCode, 0) << answer.line;
    Walk walk(run);
    walk.SkipTo("situation 1");
    const e2e::Snapshot* prompt = walk.Next("cup prompt");
    ASSERT_TRUE(prompt) << answer.line;
    EXPECT_EQ(prompt->Row(25).substr(0, 35), "Had enough of Hobrik's Cup? (y/n): ");
    if (!answer.stops) {
      EXPECT_TRUE(walk.Next(kAfterEventOne)) << answer.line;
    }
    EXPECT_TRUE(walk.Next("menu")) << "answer \"" << answer.line << "\"";
  }
}

TEST(CupQuitPrompt, EscOnTheStatisticsOpenedFromTheSituationAsksToo) {
  e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Anna"}));
  const e2e::GameRun run = dir.Run(UpToFirstSituation() + "t<esc>y\n8\n", Seed(3));
  ASSERT_EQ(run.exitCode, 0);
  Walk walk(run);
  walk.SkipTo("situation 1");
  EXPECT_TRUE(walk.Next("cup stats"));
  EXPECT_TRUE(walk.Next("cup prompt"));
  EXPECT_TRUE(walk.Next("menu"));
}

TEST(CupFTen, OnAJumpOnAScoreboardAndOnTheSituation) {
  struct Case {
    const char* where;
    std::string keys;
    std::vector<std::string> screens;  // after the menu, up to the menu again
  };
  const std::vector<Case> cases = {
      {"jump", "1\n<f10>", {Ready("Anna", "Round: 1", "Event: 1")}},
      {"jump of round 2",
       "1\n" + kGiveUp + " <f10>",
       {Ready("Anna", "Round: 1", "Event: 1"), "press", "scoreboard 1 - Helsinki - Round 1",
        Ready("Anna", "Round: 2", "Event: 1")}},
      {"scoreboard",
       "1\n" + kGiveUp + "<f10>",
       {Ready("Anna", "Round: 1", "Event: 1"), "press", "scoreboard 1 - Helsinki - Round 1"}},
      {"situation",
       UpToFirstSituation() + "<f10>",
       {Ready("Anna", "Round: 1", "Event: 1"), "press", "scoreboard 1 - Helsinki - Round 1",
        Ready("Anna", "Round: 2", "Event: 1"), "press", "scoreboard 1 - Helsinki - Round 2",
        "situation 1"}},
  };
  for (const Case& c : cases) {
    e2e::GameDir dir;
    dir.Write("config.hob", e2e::ConfigFile({"Anna"}));
    const e2e::GameRun run = dir.Run(c.keys + "8\n", Seed(5));
    ASSERT_EQ(run.exitCode, 0) << c.where;
    Walk walk(run);
    ASSERT_TRUE(walk.Next("menu")) << c.where;
    for (const std::string& screen : c.screens) ASSERT_TRUE(walk.Next(screen)) << c.where;
    EXPECT_TRUE(walk.Next("menu")) << "F10 on the " << c.where << " abandons the cup";
    EXPECT_EQ(walk.Left(), 1u) << c.where;
  }
}

}  // namespace
}  // namespace competition_e2e
