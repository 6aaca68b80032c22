// SPDX-License-Identifier: GPL-2.0-or-later
// The main menu on the headless device: the screen as drawn, the numeric input, the way out.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell_e2e.h"

namespace {

using shell_e2e::BlankRow;
using shell_e2e::ScreenRow;

// Starts the game as a whole program, each run in its own directory with a script of keys, and
// judges it by exit code, screen snapshots, standard output and the files it leaves. Most tests
// write a config file first, run the game, and let a final choice 8 end it. A snapshot is kept for
// each stop at a prompt or screen and one for the end, so their number and order show the path
// through the menus. These entries fill the top-ten panel of the first test; the empty fifth name
// and the short scores try its layout.
const std::vector<shell_e2e::BestEntry> kJumpers = {
    {"Hobrik", 1, 412}, {"Kalle Kaatuja", 1, 388}, {"Hobrik", 2, 351}, {"Aki Ilmalento", 2, 327},
    {"", 7, 231},       {"Rune Telemark", 3, 296}, {"Mika", 9, 164},   {"Bj\x9Brn", 11, 99},
    {"Hobrik", 12, 64}, {"Last One", 44, 5},
};

TEST(MainMenu, DrawsTheTopTenThePlayersAndTheMenu) {
  e2e::GameDir dir;
  dir.Write("topten.hob",
            shell_e2e::TopTenFile(kJumpers, shell_e2e::PlainRecords(), shell_e2e::PlainTeams()));
  shell_e2e::UseConfig(dir, {"Hobrik", "Kalle", "Mia", "Zed"});
  const e2e::GameRun run = dir.Run("8\n");
  ASSERT_EQ(run.exitCode, 0) << run.standardOutput;
  ASSERT_FALSE(run.snapshots.empty());
  const e2e::Snapshot& menu = run.snapshots.front();
  // The rows below are compared as text, which needs a text-mode snapshot.
  ASSERT_FALSE(menu.graphics);
  // Each piece is a start column, counted from 1, and its text. The left and right panels share
  // rows, so one row often holds pieces of both. Places take two columns and scores three, aligned
  // right: 99 is drawn as " 99" and 5 as "  5". The nameless fifth entry still shows its number,
  // place and score.
  const std::string expected[25] = {
      BlankRow(),
      BlankRow(),
      ScreenRow({{40, "    Players:"}}),
      ScreenRow({{3, "      === HOBRIK'S SKYLEAP === "}}),
      ScreenRow({{3, "    === TRANSBOREALIS v1.71\xE1 === "}, {40, "    1. Hobrik"}}),
      ScreenRow({{40, "    2. Kalle"}}),
      ScreenRow({{40, "    3. Mia"}}),
      ScreenRow({{40, "    4. Zed"}}),
      ScreenRow({{3, "       1 - Hobrik's Cup"}}),
      ScreenRow({{3, "       2 - Team Competition"}}),
      ScreenRow({{3, "       3 - Free Practice"}}),
      ScreenRow({{3, "       4 - Enter Players"}, {40, "            === TOP TEN === "}}),
      ScreenRow({{3, "       5 - Settings"}, {40, "      Name              Place Score"}}),
      ScreenRow(
          {{3, "       6 - Best of the Best"}, {40, "   1. Hobrik"}, {65, " 1"}, {71, "412"}}),
      ScreenRow({{3, "       7 - Last Year's Stats "},
                 {40, "   2. Kalle Kaatuja"},
                 {65, " 1"},
                 {71, "388"}}),
      ScreenRow({{3, "       8 - Exit to Dos"}, {40, "   3. Hobrik"}, {65, " 2"}, {71, "351"}}),
      ScreenRow({{40, "   4. Aki Ilmalento"}, {65, " 2"}, {71, "327"}}),
      ScreenRow({{3, "       Your choice: "}, {40, "   5. "}, {65, " 7"}, {71, "231"}}),
      ScreenRow({{40, "   6. Rune Telemark"}, {65, " 3"}, {71, "296"}}),
      ScreenRow({{40, "   7. Mika"}, {65, " 9"}, {71, "164"}}),
      ScreenRow({{40, "   8. Bj\x9Brn"}, {65, "11"}, {71, " 99"}}),
      ScreenRow({{40, "   9. Hobrik"}, {65, "12"}, {71, " 64"}}),
      ScreenRow({{40, "  10. Last One"}, {65, "44"}, {71, "  5"}}),
      BlankRow(),
      BlankRow(),
  };
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(menu.Row(row), expected[row - 1]) << "row " << row;
}

TEST(MainMenu, OnePlayerGivesOnePlayerLine) {
  e2e::GameDir dir;
  shell_e2e::UseConfig(dir, {"Solo Flyer"});
  const e2e::GameRun run = dir.Run("8\n");
  ASSERT_FALSE(run.snapshots.empty());
  const e2e::Snapshot& menu = run.snapshots.front();
  EXPECT_EQ(shell_e2e::Columns(menu.Row(5), 40, 19), "    1. Solo Flyer  ");
  // Asks for more than the row holds: from column 40 to the edge at 80 there are 41 columns, all
  // blank when there is no second player.
  EXPECT_EQ(shell_e2e::Columns(menu.Row(6), 40, 80), std::string(41, ' '));
}

// Every line that is not wholly a known number leaves the game where it was.
TEST(MainMenu, UnreadableOrUnknownChoicesDrawTheMenuAgain) {
  // 65544 is 65536 + 8, so a choice cut down to 16 bits would wrongly count as 8.
  for (const char* line : {"9", "-1", "0", "8x", "8.0", "8 ", "", "x8", "65544"}) {
    e2e::GameDir dir;
    shell_e2e::UseConfig(dir, {"Hobrik"});
    // The second line leaves the game. Had the first line already done so, just one menu would be
    // counted instead of two.
    const e2e::GameRun run = dir.Run(std::string(line) + "\n  8\n");
    EXPECT_EQ(run.exitCode, 0) << '"' << line << '"';
    EXPECT_EQ(shell_e2e::CountMainMenus(run), 2) << '"' << line << '"';
  }
}

TEST(MainMenu, ChoiceEightAfterBlanksSavesAndSaysFarewell) {
  const std::set<std::string> farewells = {
      "Hobrik's Skyleap - gravity is only a suggestion.",
      "Keep your skis parallel and your landings upright. See you on the hill!",
      "Drama, excitement, speed, life, Hobrik's Skyleap.",
      "No snowmen were harmed in the making of this game.",
      "Wax your skis, mind the K-point and never look down.",
      "KGB, CIA, FBI, GESTAPO, QRX = action all the way",
      "Hobrik's Skyleap - for the love of flying since 1994",
  };
  std::set<std::string> seen;
  // The seed steers the random draw of the farewell, so thirty seeds are tried, each in a new
  // directory.
  for (unsigned seed = 1; seed <= 30; ++seed) {
    e2e::GameDir dir;
    shell_e2e::UseConfig(dir, {"Hobrik"});
    e2e::RunOptions options;
    options.seed = seed;
    const e2e::GameRun run = dir.Run("  8\n", options);
    ASSERT_EQ(run.exitCode, 0) << seed;
    // Without a line break `find` gives `npos`, and `substr` then takes the whole output.
    const std::string first = run.standardOutput.substr(0, run.standardOutput.find('\n'));
    EXPECT_EQ(farewells.count(first), 1u) << seed << ": " << first;
    seen.insert(first);
    // Only the farewell line stays on the screen.
    const e2e::Snapshot& last = run.Last();
    EXPECT_EQ(last.Row(1), ScreenRow({{1, first}})) << seed;
    for (int row = 2; row <= 25; ++row)
      EXPECT_EQ(last.Row(row), BlankRow()) << seed << " row " << row;
  }
  // Five of the seven lines are enough, as thirty draws need not hit every one.
  EXPECT_GE(seen.size(), 5u) << "the farewell line hardly depends on the random draw";
}

// Cuts the text at each CR LF and keeps empty lines as empty strings. Text after the last CR LF is
// dropped, so "a\r\nb" gives just "a"; a caller that cares about the tail must check it
// separately.
std::vector<std::string> SplitCrlf(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(text.substr(at, end - at));
    // Steps over both characters of the line end; otherwise the same one would be found again.
    at = end + 2;
  }
  return lines;
}

// A run that changes nothing still rewrites both files, and the supplied ones are already in
// the form the game writes; the first start replaces the uncalibrated 255.
TEST(MainMenu, ExitRewritesTheSuppliedFilesAsTheyWereBesidesTheCalibratedRate) {
  e2e::GameDir dir;
  // Both files are read before the run, because the exit overwrites them. No config is written
  // here, so the supplied one is what gets tested.
  const std::string topTen = dir.Read("topten.hob");
  const std::vector<std::string> config = SplitCrlf(dir.Read("config.hob"));
  ASSERT_EQ(config.size(), 9u);
  // The test relies on the supplied rate being the uncalibrated 255; with another value the first
  // start would have nothing to replace.
  ASSERT_EQ(config[5], "255");
  const e2e::GameRun run = dir.Run("8\n");
  ASSERT_EQ(run.exitCode, 0) << run.standardOutput;
  EXPECT_EQ(dir.Read("topten.hob"), topTen);
  const std::string savedText = dir.Read("config.hob");
  const std::vector<std::string> saved = SplitCrlf(savedText);
  ASSERT_EQ(saved.size(), 9u) << savedText;
  std::string rejoined;
  // `SplitCrlf` ignores an unfinished last line and leaves a lone LF inside a line, so joining the
  // lines again and comparing shows whether the file ended properly.
  for (const std::string& line : saved) rejoined += line + "\r\n";
  EXPECT_EQ(rejoined, savedText) << "every line ends with CR LF";
  for (int line = 0; line < 9; ++line) {
    // Index 5 is the sixth line, the rate. It is measured at run time, so a range is checked
    // instead of a fixed value.
    if (line == 5) {
      const int rate = std::stoi(saved[5]);
      EXPECT_GE(rate, 0);
      EXPECT_LE(rate, 20);
    } else {
      EXPECT_EQ(saved[line], config[line]) << "line " << line + 1;
    }
  }
}

// The picture buffer is taken before the data files are read: without its 12,000 bytes the
// game ends with the out-of-memory error, even when a data file is missing too.
TEST(StartUp, WithoutMemoryForThePictureBufferTheGameEndsWith203) {
  struct {
    const char* memory;
    bool removeTopTen;
    int exitCode;
  } cases[] = {
      {"11999", false, 203}, {"11999", true, 203}, {"12000", false, 0}, {"12000", true, 0}};
  for (const auto& c : cases) {
    e2e::GameDir dir;
    shell_e2e::UseConfig(dir, {"Hobrik"});
    if (c.removeTopTen) dir.Remove("topten.hob");
    // Read after `UseConfig` and before the run, as the state that a failed start must leave
    // untouched.
    const std::string config = dir.Read("config.hob");
    e2e::RunOptions options;
    options.env["SKYLEAP_MEMORY"] = c.memory;
    const e2e::GameRun run = dir.Run("8\n", options);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.memory << ' ' << c.removeTopTen << '\n'
                                        << run.standardOutput;
    // The message about the missing file is expected just when memory suffices and the file is
    // gone. With 11999 bytes the game ends before it looks for the file.
    EXPECT_EQ(run.standardOutput.find("Kuka on hukannut") != std::string::npos,
              c.exitCode == 0 && c.removeTopTen)
        << c.memory << ' ' << c.removeTopTen;
    if (c.exitCode == 203) {
      EXPECT_EQ(dir.Read("config.hob"), config);
    }
  }
}

// Choices 6 and 7 open their screens, which return to the menu after a key.
TEST(MainMenu, ChoicesSixAndSevenOpenTheHallOfFameAndTheStatistics) {
  for (const char* choice : {"6", "7"}) {
    e2e::GameDir dir;
    shell_e2e::UseConfig(dir, {"Hobrik"});
    // The "x" is the key that closes the screen, and "8" then leaves from the menu. If the choice
    // opened nothing, the menu would read "x8" as one unknown line and the script would run out,
    // failing the exit code check.
    const e2e::GameRun run = dir.Run(std::string(choice) + "\nx8\n");
    ASSERT_EQ(run.exitCode, 0) << choice;
    ASSERT_EQ(run.snapshots.size(), 4u) << choice << ": menu, its screen, menu, end";
    EXPECT_TRUE(shell_e2e::IsMainMenu(run.snapshots[0]));
    // Tells the opened screen from a menu that was merely drawn again.
    EXPECT_FALSE(run.snapshots[1].Contains("Your choice:")) << choice;
    EXPECT_TRUE(shell_e2e::IsMainMenu(run.snapshots[2]));
  }
}

}  // namespace
