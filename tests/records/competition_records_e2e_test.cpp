// SPDX-License-Identifier: GPL-2.0-or-later
// Whole competitions on the headless device: a cup and a team competition played from key
// scripts, then the statistics, the top-ten and best-teams entries and topten.hob at exit.
// The jumps are chosen so that their outcome does not hang on fine timing: given up with Esc,
// no landing key, an early take-off landed at once, a short landing on a hill without record.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "records_fixtures.h"
#include "support/game_run.h"

namespace {

using records_test::Ascii;
using records_test::Padded;
using records_test::Place;
using records_test::SnapshotRow;

// One jump, from "Ready..." to the key that closes "Press a key...".
const std::string kGiveUp = "<esc> ";
const std::string kNoLanding = " <wait 42><up> ";
const std::string kShortLanding = " <wait 42><up><wait 30>R ";  // R soon after the edge
const std::string kEarlyTakeOff = " <wait 38><up><wait 60>R ";  // Up 15 m before the edge
constexpr int kCupPointsByPlace[16] = {0, 30, 25, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 3, 2, 1};

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The place written before "name" on a listing screen ("12. name"), or 0.
int PlaceOf(const e2e::Snapshot& screen, const std::string& name) {
  const std::regex entry("(\\d+)\\. " + name);
  for (const std::string& row : screen.rows) {
    std::smatch match;
    if (std::regex_search(row, match, entry)) return std::stoi(match[1]);
  }
  return 0;
}

// The first or the last snapshot holding both texts.
const e2e::Snapshot* FindBoth(const e2e::GameRun& run, const std::string& a, const std::string& b,
                              bool last) {
  const e2e::Snapshot* found = nullptr;
  for (const e2e::Snapshot& shot : run.snapshots) {
    if (!shot.Contains(a) || !shot.Contains(b)) continue;
    found = &shot;
    if (!last) break;
  }
  return found;
}

const e2e::Snapshot* FindLast(const e2e::GameRun& run, const std::string& a, const std::string& b) {
  return FindBoth(run, a, b, true);
}

std::u32string Right(int value, size_t width) {
  std::u32string text = Ascii(std::to_string(value));
  return std::u32string(text.size() < width ? width - text.size() : 0, U' ') + text;
}

records_test::TopTenTables TablesWithRoomAtTheBottom() {
  // Entries below the first hold negative scores, so a season without points still enters.
  records_test::TopTenTables tables;
  tables.best[1] = {"Old Champion", 1, 250};
  for (int i = 2; i <= 10; ++i) tables.best[i] = {"Old " + std::to_string(i), i, 1 - i};
  tables.best[11] = {"Champion Team", 1, 50};
  for (int i = 12; i <= 15; ++i) tables.best[i] = {"Team " + std::to_string(i), i - 10, 11 - i};
  for (auto& record : tables.hills) record = {"Far Flyer", 999};
  return tables;
}

class WholeCup : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new e2e::GameDir;
    records_test::TopTenTables tables = TablesWithRoomAtTheBottom();
    tables.hills[0] = {"", 0};  // Helsinki has no record yet
    dir_->Write("topten.hob", records_test::TopTenFile(tables));
    dir_->Write("config.hob", e2e::ConfigFile({"Hobrik"}));
    auto event = [](const std::string& round1, const std::string& round2) {
      return round1 + " " + round2 + " " + " ";  // each round's scoreboard, the situation
    };
    std::string keys = "1\n";
    keys += event(kShortLanding, kNoLanding);
    keys += event(kEarlyTakeOff, kGiveUp);
    keys += Repeat(event(kGiveUp, kGiveUp), 12);
    keys += kGiveUp + " " + kGiveUp + " ";  // event 15
    keys += " ";                            // the final results
    keys += "<del>x";                       // the statistics, saved with Delete
    keys += " ";                            // the top ten
    keys += "8\n";
    run_ = new e2e::GameRun(dir_->Run(keys));
    toptenAtExit_ = Lines(dir_->Read("topten.hob"));
  }
  static void TearDownTestSuite() {
    delete run_;
    delete dir_;
  }

  // Hobrik's place in event e: the scoreboard after round 2.
  static int EventPlace(int e) {
    const e2e::Snapshot* board =
        FindLast(*run_, "--- SCOREBOARD --- Event " + std::to_string(e) + " - ", "- Round 2");
    return board ? PlaceOf(*board, "Hobrik") : 0;
  }

  static e2e::GameDir* dir_;
  static e2e::GameRun* run_;
  static std::vector<std::string> toptenAtExit_;
};

e2e::GameDir* WholeCup::dir_ = nullptr;
e2e::GameRun* WholeCup::run_ = nullptr;
std::vector<std::string> WholeCup::toptenAtExit_;

TEST_F(WholeCup, EndsNormally) {
  EXPECT_EQ(run_->exitCode, 0);
  EXPECT_NE(run_->Find("+++ THE FINAL RESULTS +++"), nullptr);
}

TEST_F(WholeCup, StatisticsShowEveryEventWithItsRemarks) {
  const e2e::Snapshot* stats = run_->Find("--- HOBRIK'S CUP STATISTICS ---");
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(SnapshotRow(*stats, 3), Place({{16, U"Hobrik"}}));
  // Round 1 and round 2 remarks: a hill record and no landing, an early take-off and a
  // give-up, then nothing but give-ups.
  const char32_t remarks[16][2] = {{}, {U'H', U'L'}, {U'T', U'N'}};
  int total = 0;
  for (int e = 1; e <= 15; ++e) {
    const int place = EventPlace(e);
    ASSERT_GT(place, 0) << "event " << e;
    const int points = place <= 15 ? kCupPointsByPlace[place] : 0;
    total += points;
    const std::u32string row = SnapshotRow(*stats, e + 4);
    const std::u32string number = Ascii(std::to_string(e) + ". ");
    EXPECT_EQ(row.substr(0, number.size()), number) << e;
    EXPECT_EQ(row.substr(15, 6), Right(place, 2) + U"." + Right(points, 3)) << e;
    if (total == 0) {
      EXPECT_EQ(row.substr(23, 2), U" -") << e;
    }
    const char32_t first = e <= 2 ? remarks[e][0] : U'N';
    const char32_t second = e <= 2 ? remarks[e][1] : U'N';
    EXPECT_EQ(row.substr(27, 2), std::u32string({first, second})) << "event " << e;
  }
  EXPECT_EQ(SnapshotRow(*stats, 5).substr(0, 11), U"1. Helsinki");
  EXPECT_EQ(SnapshotRow(*stats, 19).substr(0, 10), U"15. Moscow");
  EXPECT_EQ(SnapshotRow(*stats, 20), std::u32string(80, U'-'));
  const std::u32string totalRow = SnapshotRow(*stats, 21);
  EXPECT_EQ(totalRow.substr(0, 21), Place({{1, U"Total:"}, {19, Right(total, 3)}}, 21));
  if (total == 0) {
    EXPECT_EQ(totalRow.substr(23, 2), U" -");
  }
  EXPECT_EQ(SnapshotRow(*stats, 25), Padded(U""));  // the cup is over: no hint
}

TEST_F(WholeCup, StatisticsSavedWithDelete) {
  records_test::ExpectSavedScreen(*run_, *dir_, "--- HOBRIK'S CUP STATISTICS ---",
                                  "Screen saved in to file: STATS", "stats");
}

TEST_F(WholeCup, PlayerEntersTheTopTenAndItIsSavedAtExit) {
  const e2e::Snapshot* lastBoard = FindLast(*run_, "--- SCOREBOARD --- Event 15 - ", "- Round 2");
  ASSERT_NE(lastBoard, nullptr);
  // Without cup points the player keeps the place of the last scoreboard.
  const int place = PlaceOf(*lastBoard, "Hobrik");
  const e2e::Snapshot* topTen = run_->Find("Ten of the Greatest - Hobrik's TopTen");
  ASSERT_NE(topTen, nullptr);
  EXPECT_EQ(SnapshotRow(*topTen, 9),
            Place({{20, U"  1. Old Champion"}, {44, U" 1"}, {51, U"250"}}));
  EXPECT_EQ(SnapshotRow(*topTen, 10),
            Place({{20, U"  2. Hobrik"}, {44, Right(place, 2)}, {51, U"  0"}}));
  EXPECT_EQ(SnapshotRow(*topTen, 11), Place({{20, U"  3. Old 2"}, {44, U" 2"}, {51, U" -1"}}));
  EXPECT_EQ(SnapshotRow(*topTen, 20), Place({{20, U"             Hallelujah!"}}));

  ASSERT_EQ(toptenAtExit_.size(), 75u);
  EXPECT_EQ(toptenAtExit_[3], "Hobrik");
  EXPECT_EQ(toptenAtExit_[4], std::to_string(place));
  EXPECT_EQ(toptenAtExit_[5], "0");
  EXPECT_EQ(toptenAtExit_[27], "Old 9");  // entry 10: the old entry 9; the old 10 is gone
  EXPECT_EQ(toptenAtExit_[29], "-8");
}

TEST_F(WholeCup, HillRecordIsSavedWithTheDistanceJumped) {
  const e2e::Snapshot* record = run_->Find("NEW: Hobrik: ");
  ASSERT_NE(record, nullptr);
  std::smatch length;
  std::string rows;
  for (const std::string& row : record->rows) rows += row + "\n";
  ASSERT_TRUE(std::regex_search(rows, length, std::regex("NEW: Hobrik: (\\d+)")));
  ASSERT_EQ(toptenAtExit_.size(), 75u);
  EXPECT_EQ(toptenAtExit_[30], "Hobrik");
  EXPECT_EQ(toptenAtExit_[31], length[1].str());
  EXPECT_EQ(toptenAtExit_[32], "Far Flyer");  // Frankfurt keeps its record
}

}  // namespace

namespace {

// The team competition with seed 1 draws Seattle first, where this jump lands short.
const std::string kShortLandingOnSeattle = " <wait 80><up><wait 40>R ";

class WholeTeamCompetition : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new e2e::GameDir;
    dir_->Write("topten.hob", records_test::TopTenFile(TablesWithRoomAtTheBottom()));
    dir_->Write("config.hob", e2e::ConfigFile({"Anna", "Bert", "Carl", "Dora"}));
    const std::string step = kGiveUp + " ";  // a member's jump and the team results
    std::string keys = "2\n\n ";             // keep the team name, leave the line-up
    // Event 1: member 1 lands, member 2 gives up and the team is sent to the next event.
    keys += kShortLandingOnSeattle + " " + kGiveUp + "S" + " " + " ";
    keys += Repeat(Repeat(step, 8) + " ", 5);
    keys += " ";        // the best teams
    keys += "7\nx8\n";  // the statistics from the menu
    run_ = new e2e::GameRun(dir_->Run(keys));
    toptenAtExit_ = Lines(dir_->Read("topten.hob"));
  }
  static void TearDownTestSuite() {
    delete run_;
    delete dir_;
  }

  static e2e::GameDir* dir_;
  static e2e::GameRun* run_;
  static std::vector<std::string> toptenAtExit_;
};

e2e::GameDir* WholeTeamCompetition::dir_ = nullptr;
e2e::GameRun* WholeTeamCompetition::run_ = nullptr;
std::vector<std::string> WholeTeamCompetition::toptenAtExit_;

// The jump points of a member's jump as the jump screen showed them.
std::string ShownPoints(const e2e::Snapshot& jump) {
  std::string rows;
  for (const std::string& row : jump.rows) rows += row + "\n";
  std::smatch points;
  return std::regex_search(rows, points, std::regex("Pts: (-?[0-9]*\\.[0-9])")) ? points[1].str()
                                                                                : "";
}

TEST_F(WholeTeamCompetition, TeamEntersTheBestTeamsAndItIsSavedAtExit) {
  ASSERT_EQ(run_->exitCode, 0);
  const e2e::Snapshot* finalResults =
      FindLast(*run_, "--- THE RESULTS ---  Event 6 - ", "Team Hobrik");
  ASSERT_NE(finalResults, nullptr);
  // Without team points the team keeps its place in the last results.
  const int place = PlaceOf(*finalResults, "Team Hobrik");
  ASSERT_GT(place, 0);
  const e2e::Snapshot* best = run_->Find("*** Five teams who kick ass ***");
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(SnapshotRow(*best, 12),
            Place({{21, U"  1. Champion Team"}, {51, U" 1"}, {57, U" 50"}}));
  EXPECT_EQ(SnapshotRow(*best, 13),
            Place({{21, U"  2. Team Hobrik"}, {51, Right(place, 2)}, {57, U"  0"}}));
  EXPECT_EQ(SnapshotRow(*best, 14), Place({{21, U"  3. Team 12"}, {51, U" 2"}, {57, U" -1"}}));
  EXPECT_EQ(SnapshotRow(*best, 18), Place({{10, U"                        Hallelujah!"}}));

  ASSERT_EQ(toptenAtExit_.size(), 75u);
  EXPECT_EQ(toptenAtExit_[63], "Team Hobrik");
  EXPECT_EQ(toptenAtExit_[64], std::to_string(place));
  EXPECT_EQ(toptenAtExit_[65], "0");
  EXPECT_EQ(toptenAtExit_[72], "Team 14");  // entry 15: the old entry 14
}

TEST_F(WholeTeamCompetition, StatisticsShowTheWithdrawalMemberByMember) {
  const e2e::Snapshot* lineUp = run_->Find("The following six hills are in the");
  ASSERT_NE(lineUp, nullptr);
  ASSERT_TRUE(lineUp->Contains("1. Seattle")) << "the first jump is timed for Seattle";
  const e2e::Snapshot* firstResults =
      FindLast(*run_, "--- SCOREBOARD ---     Event 1 - ", "Round 1 Jumper 1");
  ASSERT_NE(firstResults, nullptr);
  const int placeAfterFirstJump = PlaceOf(*firstResults, "Team Hobrik");
  const e2e::Snapshot* firstJump = FindBoth(*run_, "Team Hobrik #1", "Pts: ", false);
  ASSERT_NE(firstJump, nullptr);
  const std::string points = ShownPoints(*firstJump);
  ASSERT_FALSE(points.empty());

  const e2e::Snapshot* stats = run_->Find("--- TEAM STATISTICS \xC3\xA1 la Team Hobrik ---");
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(SnapshotRow(*stats, 3),
            Place({{15, U"Anna"}, {32, U"Bert"}, {49, U"Carl"}, {66, U"Dora"}}));
  EXPECT_EQ(SnapshotRow(*stats, 5),
            Place({{1, U"1. Seattle"},
                   {15, Right(placeAfterFirstJump, 2) + U"."},
                   {20, std::u32string(5 - points.size(), U' ') + Ascii(points)},
                   {32, U"15."},
                   {37, U"   .0"},
                   {44, U"N"},
                   {49, U"15."},
                   {54, U"   .0"},
                   {61, U"N"},
                   {66, U"15."},
                   {71, U"   .0"},
                   {78, U"N"}}));
  EXPECT_EQ(SnapshotRow(*stats, 6), Place({{15, U"15."},
                                           {20, U"   .0"},
                                           {27, U"N"},
                                           {32, U"15."},
                                           {37, U"   .0"},
                                           {44, U"N"},
                                           {49, U"15."},
                                           {54, U"   .0"},
                                           {61, U"N"},
                                           {66, U"15."},
                                           {71, U"   .0"},
                                           {78, U"N"}}));
  EXPECT_EQ(SnapshotRow(*stats, 7),
            Place({{15, U"Place: 15."}, {32, U"Cup: -"}, {49, U"Total points: 0"}}));
  for (int e = 2; e <= 6; ++e) {
    for (int row = 3 * e + 2; row <= 3 * e + 3; ++row) {
      const std::u32string cells = SnapshotRow(*stats, row);
      for (int m = 1; m <= 4; ++m) {
        EXPECT_EQ(cells.substr(17 * m + 2, 5), U"   .0") << "event " << e << " member " << m;
        EXPECT_EQ(cells[17 * m + 9], U'N') << "event " << e << " member " << m;
      }
    }
  }
  EXPECT_EQ(SnapshotRow(*stats, 22).substr(0, 6), U"TOTAL:");
  EXPECT_EQ(SnapshotRow(*stats, 22).substr(31, 6), U"Cup: -");
  EXPECT_EQ(SnapshotRow(*stats, 23), std::u32string(80, U'='));
  EXPECT_EQ(SnapshotRow(*stats, 25), Padded(U""));  // six events played: no hint
}

}  // namespace
