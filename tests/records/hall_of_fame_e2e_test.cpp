// SPDX-License-Identifier: GPL-2.0-or-later
// The hall of fame on the headless device: both panels as drawn from topten.hob, and the
// screen saved to "records" with S or s.
#include <gtest/gtest.h>

#include <string>

#include "records_fixtures.h"
#include "support/game_run.h"

namespace {

using records_test::Ascii;
using records_test::Cells;
using records_test::Padded;
using records_test::Place;
using records_test::SnapshotRow;

// Entries 1 to 10 are jumpers and 11 to 15 are teams. Teams 14 and 15 keep their defaults, an
// empty name with place 0 and score 0, so the panel is also tested with unfilled rows. The filler
// jumpers score 97 down to 91, always two digits, which the expected rows rely on.
records_test::TopTenTables HallTables() {
  records_test::TopTenTables tables;
  tables.best[1] = {"Hobrik", 1, 450};
  tables.best[2] = {"Janne Ahonen", 3, 301};
  for (int i = 3; i <= 9; ++i) tables.best[i] = {"Jumper " + std::to_string(i), i, 100 - i};
  tables.best[10] = {"Last One", 12, 7};
  // One character more than the team panel shows whole: the expected row has the first 21
  // characters and a full stop, while the 22-character name below stays uncut.
  tables.best[11] = {"Santa Monica Track Club", 1, 60};  // 23 characters
  tables.best[12] = {"Stockholm Gravediggers", 2, 55};   // 22 characters
  tables.best[13] = {"Team Hobrik", 3, 40};
  // Hill 0 has no record; the others have "Holder h" at 100 + h metres.
  for (int h = 1; h < 15; ++h) tables.hills[h] = {"Holder " + std::to_string(h), 100 + h};
  return tables;
}

void PrepareHall(const e2e::GameDir& dir) {
  // Both files must be written before dir.Run starts the game, because the panels are compared
  // with these tables.
  dir.Write("topten.hob", records_test::TopTenFile(HallTables()));
  dir.Write("config.hob", e2e::ConfigFile({"Hobrik"}));
}

// A screen row: the magenta panel in columns 2..38, the blue one in 40..79, cyan around.
std::u32string HallRow(const std::u32string& left, const std::u32string& right) {
  // The cells add up to 1 + 37 + 1 + 40 + 1 = 80. Padded does not cut, so a panel text that is too
  // long makes the row longer than 80 cells and the comparison fails.
  return U" " + Padded(left, 37) + U" " + Padded(right, 40) + U" ";
}

std::u32string HillPanel(const std::u32string& hill, const std::u32string& holder,
                         const std::u32string& distance, const std::u32string& kPoint) {
  // Columns count from the panel's own left edge: panel column 4 is screen column 43, and 31 is
  // screen column 70.
  return Place({{4, hill}, {15, holder}, {31, distance}, {35, U"(" + kPoint + U")"}}, 40);
}

std::u32string JumperPanel(const std::u32string& start, const std::u32string& place,
                           const std::u32string& score) {
  return Place({{1, start}, {26, place}, {32, score}}, 37);
}

std::u32string TeamPanel(const std::u32string& start, const std::u32string& place,
                         const std::u32string& score) {
  // A 22-character name with its number takes 25 cells, columns 2 to 26, which leaves one blank
  // before the place in column 28.
  return Place({{2, start}, {28, place}, {32, score}}, 37);
}

TEST(HallOfFame, ShowsBothPanelsAsDrawnFromTheTables) {
  e2e::GameDir dir;
  PrepareHall(dir);
  // 6 with Enter opens the hall, x closes it, and 8 with Enter ends the game with exit code 0.
  const e2e::GameRun run = dir.Run("6\nx8\n");
  ASSERT_EQ(run.exitCode, 0);
  const e2e::Snapshot* hall = run.Find("HILLRECORDS");
  ASSERT_NE(hall, nullptr);

  // Index 0 stays unused, so an index is the screen row itself.
  std::u32string expected[26];
  expected[1] = Padded(U"");
  expected[2] = HallRow(U"", U"");
  expected[3] = HallRow(U"       THE BADDEST IN THE NORTH", U"               HILLRECORDS");
  expected[4] = HallRow(U"       ~~~~~~~~~~~~~~~~~~~~~~~~", U"              ^^^^^^^^^^^^^");
  expected[5] =
      HallRow(U"      Name              Place Score", U"   Hill       Name            Len.(Cr)");
  expected[6] =
      HallRow(U"  ----------------------------------", U"   ------------------------------------");
  const std::u32string hills[15] = {U"Helsinki", U"Frankfurt", U"Monaco",         U"Casablanca",
                                    U"Nairobi",  U"Cape Town", U"Sao Pa\u00F3lo", U"Caracas",
                                    U"Kingston", U"Seattle",   U"Tokio",          U"Bangkok",
                                    U"Sydney",   U"Tel Aviv",  U"Moscow"};
  const std::u32string kPoints[15] = {U"121", U"90", U"181", U"145", U"130", U"165", U"78", U"110",
                                      U"125", U"70", U"176", U"101", U"86",  U"136", U"150"};
  std::u32string right[26];
  // Without a record the holder is blank and the distance is a 0 set right in three cells.
  right[7] = HillPanel(hills[0], U"", U"  0", kPoints[0]);
  for (int h = 1; h < 15; ++h) {
    // Hill h is on row h + 7, so hill 14 ends the list on row 21.
    right[h + 7] = HillPanel(hills[h], Ascii("Holder " + std::to_string(h)),
                             Ascii(std::to_string(100 + h)), kPoints[h]);
  }
  std::u32string left[26];
  left[7] = JumperPanel(U"   1. Hobrik", U" 1", U"450");
  left[8] = JumperPanel(U"   2. Janne Ahonen", U" 3", U"301");
  for (int i = 3; i <= 9; ++i) {
    // Jumper i is on row i + 6. The single leading blanks are enough only because i has one digit
    // and 100 - i has two; jumper 10 is therefore written out by hand below.
    left[i + 6] = JumperPanel(Ascii("   " + std::to_string(i) + ". Jumper " + std::to_string(i)),
                              Ascii(" " + std::to_string(i)), Ascii(" " + std::to_string(100 - i)));
  }
  left[16] = JumperPanel(U"  10. Last One", U"12", U"  7");
  left[18] = U"    Team                   Pl. Score ";
  left[19] = TeamPanel(U"1. Santa Monica Track Cl.", U" 1", U" 60");
  left[20] = TeamPanel(U"2. Stockholm Gravediggers", U" 2", U" 55");
  left[21] = TeamPanel(U"3. Team Hobrik", U" 3", U" 40");
  left[22] = TeamPanel(U"4. ", U" 0", U"  0");
  left[23] = TeamPanel(U"5. ", U" 0", U"  0");
  // Entries not set above are empty strings, which HallRow turns into blank panel rows: left 17
  // and 24, right 22 to 24.
  for (int row = 7; row <= 24; ++row) expected[row] = HallRow(left[row], right[row]);
  expected[25] = Padded(U"");

  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(SnapshotRow(*hall, row), expected[row]) << "row " << row;
  }
  EXPECT_FALSE(dir.Exists("records"));  // only S saves
}

class HallOfFameSave : public testing::TestWithParam<const char*> {};

TEST_P(HallOfFameSave, WritesTheScreenAsDrawnThenConfirms) {
  e2e::GameDir dir;
  PrepareHall(dir);
  // Saving leaves the hall open, so x is still needed to close it before 8 can end the game.
  const e2e::GameRun run = dir.Run(std::string("6\n") + GetParam() + "x8\n");
  ASSERT_EQ(run.exitCode, 0);
  records_test::ExpectSavedScreen(run, dir, "HILLRECORDS", "Screen saved in to file: RECORDS",
                                  "records");
}

INSTANTIATE_TEST_SUITE_P(UpperAndLowerCase, HallOfFameSave, testing::Values("S", "s"));

}  // namespace
