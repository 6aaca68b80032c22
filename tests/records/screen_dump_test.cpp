// SPDX-License-Identifier: GPL-2.0-or-later
// The screen dump byte for byte, and the hall of fame's colours and its save to "records".
#include <gtest/gtest.h>

#include <string>

#include "pc/console.h"
#include "records/hall_of_fame.h"
#include "records/screen_dump.h"
#include "records_fixtures.h"
#include "support/in_process.h"

namespace {

using in_process::BackgroundAt;
using in_process::ColourAt;
using in_process::ReadFile;
using in_process::Returns;

namespace console = pc::console;
using records_test::ExpectColours;
using records_test::Padded;
using records_test::Place;
using shell::game;

// 25 rows of 82 bytes, each a CR LF and 80 cells.
constexpr size_t kDumpSize = 2050;

// The byte of screen cell (row, column), both 1-based, in a dump.
size_t DumpOffset(int row, int column) { return 2 + (row - 1) * 82 + (column - 1); }

class ScreenDump : public records_test::RecordsScreen {
 protected:
  // Code page 437 characters at known places of the whole screen, then a small window set.
  static void DrawMarks() {
    console::Window(1, 1, 80, 25);
    console::TextBackground(4);
    console::ClearScreen();
    console::CursorTo(1, 1);
    console::Write("Top left");
    // CursorTo takes the column first, DumpOffset the row first. Six bytes from column 75 fill
    // columns 75 to 80.
    console::CursorTo(75, 12);
    console::Write("\xE1\xA0\x01\xFE\xDB\xB0");  // runs to the row's last column
    console::CursorTo(1, 25);
    // Column 80 stays blank, and the expected last row ends with that blank.
    console::Write(std::string(79, '#'));
    // The dump is taken while this window of 11 by 4 cells is still active, so the marks outside
    // it show that the whole screen is written and not just the window.
    console::Window(30, 5, 40, 8);
    console::TextColour(14);
    console::ClearScreen();
    console::Write("win");
  }
};

TEST_F(ScreenDump, HoldsEveryRowAfterALineEndWithTheBytesKept) {
  DrawMarks();
  // Target 1 writes "stats" and target 0 writes "records"; each test also checks that the other
  // file is absent.
  records::DumpScreen(1);
  ASSERT_TRUE(std::filesystem::exists("stats"));
  EXPECT_FALSE(std::filesystem::exists("records"));
  const std::string file = ReadFile("stats");
  ASSERT_EQ(file.size(), kDumpSize);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(file.substr(DumpOffset(row, 1) - 2, 2), "\r\n") << "before row " << row;
  }
  EXPECT_EQ(file.substr(DumpOffset(1, 1), 80), "Top left" + std::string(72, ' '));
  EXPECT_EQ(file.substr(DumpOffset(12, 75), 6), "\xE1\xA0\x01\xFE\xDB\xB0");
  EXPECT_EQ(file.substr(DumpOffset(5, 30), 11), "win" + std::string(8, ' '));
  // The last row ends the file, with no line end after it.
  EXPECT_EQ(file.substr(DumpOffset(25, 1)), std::string(79, '#') + " ");
}

TEST_F(ScreenDump, TargetZeroWritesRecordsAndReplacesAnOldFile) {
  DrawMarks();
  records::DumpScreen(0);
  // The small window is still set from DrawMarks. Without the full window, the cursor would go to
  // the window's corner at column 30, row 5, instead of the screen's.
  console::Window(1, 1, 80, 25);
  console::CursorTo(1, 1);
  console::Write("Again");
  records::DumpScreen(0);
  ASSERT_TRUE(std::filesystem::exists("records"));
  EXPECT_FALSE(std::filesystem::exists("stats"));
  const std::string file = ReadFile("records");
  // Had the second dump been appended, the file would have 4100 bytes.
  ASSERT_EQ(file.size(), kDumpSize);
  // "Again" covers the first five letters of "Top left", and "eft" remains from the old text.
  EXPECT_EQ(file.substr(DumpOffset(1, 1), 9), "Againeft ");
}

class HallOfFameScreen : public records_test::RecordsScreen {
 protected:
  void SetUp() override {
    // This override replaces the base set-up, so it has to be called by hand, and the tables are
    // filled after it.
    RecordsScreen::SetUp();
    game.bestName[1] = "Hobrik";
    game.bestScore[1] = 450;
    game.bestName[11] = "Santa Monica Track Club";
    game.recordHolder[3] = "Pekka";
    game.recordDist[3] = 151;
  }
};

TEST_F(HallOfFameScreen, PanelColours) {
  // An empty key script lets the hall draw and then stop at its first wait for a key. Returns
  // gives false for that and true when the screen closes.
  ASSERT_FALSE(Returns("", records::ShowHallOfFame));
  ExpectColours({
      {1, 1, -1, 3, "cyan around the panels"},
      {39, 12, -1, 3, "cyan between the panels"},
      {80, 12, -1, 3, "cyan right of the panels"},
      {10, 3, 15, 5, "jumpers' heading"},
      {8, 5, 11, 5, "jumpers' column heads"},
      {8, 7, 15, 5, "a jumper"},
      {6, 18, 11, 5, "teams' column heads"},
      {6, 19, 15, 5, "a team"},
      {56, 3, 15, 1, "hill records' heading"},
      {44, 5, 11, 1, "hill records' column heads"},
      {43, 10, 14, 1, "a hill"},
      {54, 10, 15, 1, "a holder"},
      {71, 10, 14, 1, "a distance"},
      {75, 10, 14, 1, "a K-point"},
  });
  // Offset 39 is column 40, so this takes the 40 cells of the right panel and the cell after it.
  // Hill 3 is on row 7 + 3 = 10.
  EXPECT_EQ(Row(10).substr(39),
            Place({{4, U"Casablanca"}, {15, U"Pekka"}, {31, U"151"}, {35, U"(145)"}}, 40) + U" ");
}

TEST_F(HallOfFameScreen, SavesThenConfirmsInYellowOnBlue) {
  // The hall is still waiting after the save, so the confirmation can be read from the screen.
  ASSERT_FALSE(Returns("s", records::ShowHallOfFame));
  EXPECT_EQ(Row(25), Padded(U"Screen saved in to file: RECORDS"));
  EXPECT_EQ(ColourAt(1, 25), 14);
  EXPECT_EQ(BackgroundAt(1, 25), 1);
  const std::string file = ReadFile("records");
  ASSERT_EQ(file.size(), kDumpSize);
  // The file has a blank row 25 although the screen now shows the confirmation there: the dump
  // comes first.
  EXPECT_EQ(file.substr(DumpOffset(25, 1)), std::string(80, ' '));
  EXPECT_EQ(file.substr(DumpOffset(19, 2), 26), " 1. Santa Monica Track Cl.");
  // The whole list is compared, so a second tone would fail the test too.
  EXPECT_EQ(pc::test::Tones(), std::vector<std::string>{"tone 2000 Hz 15 ms"});
}

TEST_F(HallOfFameScreen, AnyOtherKeyReturnsAtOnce) {
  EXPECT_TRUE(Returns("<esc>", records::ShowHallOfFame));
  EXPECT_EQ(game.lastKey, 27);
  EXPECT_FALSE(std::filesystem::exists("records"));
  EXPECT_TRUE(pc::test::Tones().empty());
}

}  // namespace
