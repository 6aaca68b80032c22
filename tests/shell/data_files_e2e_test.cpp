// SPDX-License-Identifier: GPL-2.0-or-later
// The two data files on the headless device: what loading makes of them, the form saving
// writes, and the ends of the program a missing or malformed file causes.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "shell_e2e.h"

namespace {

using shell_e2e::Crlf;

// The players panel's lines 1..4 (screen rows 5..8, columns 40..78), trailing blanks dropped.
std::vector<std::string> PanelPlayers(const e2e::Snapshot& menu) {
  std::vector<std::string> lines;
  for (int row = 5; row <= 8; ++row) {
    std::string line = shell_e2e::Columns(menu.Row(row), 40, 39);
    // On a blank row find_last_not_of gives npos, and npos + 1 is 0, so the whole line is erased
    // and then skipped below. A player with an empty name still leaves "    3." and is kept.
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// One run checks both directions: file is what the game loads, panel what its menu then lists, and
// saved what config.hob holds after the game has ended.
struct ConfigCase {
  const char* what;
  std::string file;
  std::string saved;
  std::vector<std::string> panel;
};

TEST(ConfigFile, LoadsAsTheGameReadsItAndSavesTheNormalisedForm) {
  // Six numbers and the team name, already in normal form, so the cases that use it differ only in
  // the player count and names. The first five numbers are flags and the sixth is the slowing
  // rate.
  const std::string head = Crlf({"0", "0", "0", "0", "0", "20", "Team X"});
  // Numbers are cut to a byte before they are judged: 257 becomes 1 and keeps its name, and -236 +
  // 256 gives 20. A count of 0, 5 or 7 falls back to one player with the built-in name. Empty
  // lines before a number are skipped, so in the padded case the third flag is the 1 after two
  // empty lines; an empty team name line is read as such and gets the default. Past the end of the
  // file numbers read as 0.
  const ConfigCase cases[] = {
      {"three players",
       head + Crlf({"3", "Ann", "Ben", "Cid"}),
       head + Crlf({"3", "Ann", "Ben", "Cid"}),
       {"    1. Ann", "    2. Ben", "    3. Cid"}},
      {"count 0: player 1 keeps the built-in name",
       head + Crlf({"0", "Ghost"}),
       head + Crlf({"1", "Hobrik"}),
       {"    1. Hobrik"}},
      {"count 5",
       head + Crlf({"5", "A", "B", "C", "D", "E"}),
       head + Crlf({"1", "Hobrik"}),
       {"    1. Hobrik"}},
      {"count 7", head + Crlf({"7", "A", "B"}), head + Crlf({"1", "Hobrik"}), {"    1. Hobrik"}},
      {"count 257 keeps its low byte",
       head + Crlf({"257", "Lowbyte"}),
       head + Crlf({"1", "Lowbyte"}),
       {"    1. Lowbyte"}},
      {"four players, two names",
       head + Crlf({"4", "Ann", "Ben"}),
       head + Crlf({"4", "Ann", "Ben", "", ""}),
       {"    1. Ann", "    2. Ben", "    3.", "    4."}},
      {"flag value 2 is off",
       Crlf({"2", "1", "1", "1", "1", "20", "Team X", "1", "P"}),
       Crlf({"0", "1", "1", "1", "1", "20", "Team X", "1", "P"}),
       {"    1. P"}},
      {"padded numbers and trailing words",
       Crlf({"  1  on", "\t0", "", "", "  1", " 0", "0 ", "  12  word", "Team X", " 2 players",
             "Ann", "Ben"}),
       Crlf({"1", "0", "1", "0", "0", "12", "Team X", "2", "Ann", "Ben"}),
       {"    1. Ann", "    2. Ben"}},
      {"lone LF line ends",
       "1\n0\n0\n0\n1\n20\nTeam LF\n1\nLinus\n",
       Crlf({"1", "0", "0", "0", "1", "20", "Team LF", "1", "Linus"}),
       {"    1. Linus"}},
      {"empty team name",
       Crlf({"0", "0", "0", "0", "0", "20", "", "1", "P"}),
       Crlf({"0", "0", "0", "0", "0", "20", "Team Hobrik", "1", "P"}),
       {"    1. P"}},
      {"byte slowing rate keeps the low 8 bits",
       Crlf({"0", "0", "0", "0", "0", "-236", "T", "1", "P"}),
       Crlf({"0", "0", "0", "0", "0", "20", "T", "1", "P"}),
       {"    1. P"}},
      {"Ctrl-Z ends the file",
       Crlf({"0", "0", "0", "0", "0", "20"}) + "Team Z\x1A"
                                               "5\r\nA\r\n",
       Crlf({"0", "0", "0", "0", "0", "20", "Team Z", "1", "Hobrik"}),
       {"    1. Hobrik"}},
      {"names without their last line end",
       head + "2\r\nAnn\r\nBen",
       head + Crlf({"2", "Ann", "Ben"}),
       {"    1. Ann", "    2. Ben"}},
      {"a name keeps at most 255 characters",
       head + Crlf({"1", std::string(300, 'x')}),
       head + Crlf({"1", std::string(255, 'x')}),
       // "    1. " and 255 characters wrap over seven rows of 39; the panel scrolls up to its last.
       {std::string(39, 'x'), std::string(39, 'x'), std::string(39, 'x'), std::string(28, 'x')}},
      {"empty file",
       "",
       Crlf({"0", "0", "0", "0", "0", "0", "Team Hobrik", "1", "Hobrik"}),
       {"    1. Hobrik"}},
  };
  for (const ConfigCase& c : cases) {
    e2e::GameDir dir;
    dir.Write("config.hob", c.file);
    const e2e::GameRun run = dir.Run("8\n");
    ASSERT_EQ(run.exitCode, 0) << c.what << '\n' << run.standardOutput;
    ASSERT_FALSE(run.snapshots.empty()) << c.what;
    // The first snapshot is the menu, so the panel shows what loading made of the file, before the
    // saved form is compared.
    EXPECT_EQ(PanelPlayers(run.snapshots.front()), c.panel) << c.what;
    EXPECT_EQ(dir.Read("config.hob"), c.saved) << c.what;
  }
}

TEST(TopTenFile, IsRewrittenInTheNormalisedForm) {
  std::string padded;
  std::string normal;
  // Both texts are built side by side in file order: ten players of three lines, fifteen hills of
  // two, five teams of three. Here the padding is blanks round the place, an empty line before the
  // score, a trailing word and mixed line ends; entry 3 must come back as 3 and 497.
  for (int entry = 1; entry <= 10; ++entry) {
    padded += "Jumper " + std::to_string(entry) + "\n  " + std::to_string(entry) + "  \n\n " +
              std::to_string(500 - entry) + " points\r\n";
    normal += Crlf(
        {"Jumper " + std::to_string(entry), std::to_string(entry), std::to_string(500 - entry)});
  }
  for (int hill = 0; hill < 15; ++hill) {
    // A name line is taken whole, so its tab survives. The leading zero goes and the number stays
    // decimal: 0100 is saved as 100.
    padded += "Holder\t" + std::to_string(hill) + "\r\n0" + std::to_string(100 + hill) + "\r\n";
    normal += Crlf({"Holder\t" + std::to_string(hill), std::to_string(100 + hill)});
  }
  for (int entry = 11; entry <= 15; ++entry) {
    // A plus sign is dropped on saving while a minus sign is kept, so +1 becomes 1 and -11 stays.
    padded += Crlf({"Team " + std::to_string(entry), "+" + std::to_string(entry - 10),
                    "-" + std::to_string(entry)});
    normal += Crlf(
        {"Team " + std::to_string(entry), std::to_string(entry - 10), "-" + std::to_string(entry)});
  }
  e2e::GameDir dir;
  shell_e2e::UseConfig(dir, {"Hobrik"});
  dir.Write("topten.hob", padded);
  const e2e::GameRun run = dir.Run("8\n");
  ASSERT_EQ(run.exitCode, 0) << run.standardOutput;
  EXPECT_EQ(dir.Read("topten.hob"), normal);
}

TEST(TopTenFile, ATruncatedFileLoadsEmptyEntries) {
  e2e::GameDir dir;
  shell_e2e::UseConfig(dir, {"Hobrik"});
  // The file stops after the second name, in the middle of an entry. What was read is kept, and
  // each missing name loads as empty and each missing number as 0.
  dir.Write("topten.hob", Crlf({"Only One", "3", "250", "Second"}));
  const e2e::GameRun run = dir.Run("8\n");
  ASSERT_EQ(run.exitCode, 0) << run.standardOutput;
  // Saving writes the full table whatever was loaded: ten players, fifteen hills and five teams.
  std::string expected = Crlf({"Only One", "3", "250", "Second", "0", "0"});
  for (int entry = 3; entry <= 10; ++entry) expected += Crlf({"", "0", "0"});
  for (int hill = 0; hill < 15; ++hill) expected += Crlf({"", "0"});
  for (int entry = 11; entry <= 15; ++entry) expected += Crlf({"", "0", "0"});
  EXPECT_EQ(dir.Read("topten.hob"), expected);
  ASSERT_FALSE(run.snapshots.empty());
  // The menu lists the loaded table too, with entry 1 on row 14 in columns 40 to 73.
  EXPECT_EQ(shell_e2e::Columns(run.snapshots.front().Row(14), 40, 34),
            "   1. Only One            3    250");
  EXPECT_EQ(shell_e2e::Columns(run.snapshots.front().Row(15), 40, 34),
            "   2. Second              0      0");
}

struct MissingCase {
  const char* file;
  const char* message;
};

// The game never creates its files: without one it says so, before anything else, and stops.
TEST(DataFiles, AMissingFileEndsTheGameWithItsMessageAndCreatesNothing) {
  const MissingCase cases[] = {
      {"topten.hob",
       "Error #92A: Kuka on hukannut TOPTEN.HOB:n? Perkeleen Tulpo, oliko se sin\xC3\xA4?!"},
      {"config.hob",
       "Error #345: Kuka on hukannut CONFIG.HOB:n? Perkeleen Tulpo, oliko se sin\xC3\xA4?!"},
  };
  for (const MissingCase& c : cases) {
    e2e::GameDir dir;
    dir.Write("config.hob",
              e2e::ConfigFile({"Hobrik"}, 255));  // would calibrate if it got that far
    dir.Remove(c.file);
    // Taken after the removal, so an equal set at the end proves the missing file was not created.
    const std::set<std::string> before = shell_e2e::FilesIn(dir.Path());
    // The file that is still there must keep its exact contents as well.
    const std::string other =
        dir.Read(std::string(c.file) == "topten.hob" ? "config.hob" : "topten.hob");
    const e2e::GameRun run = dir.Run("8\n");
    // A missing file is an ordinary end with code 0, unlike a malformed number, which ends with
    // 106.
    EXPECT_EQ(run.exitCode, 0) << c.file;
    ASSERT_FALSE(run.snapshots.empty()) << c.file;
    const e2e::Snapshot& last = run.Last();
    EXPECT_TRUE(last.Row(1).starts_with(c.message)) << last.Row(1);
    for (int row = 2; row <= 25; ++row)
      EXPECT_EQ(last.Row(row), shell_e2e::BlankRow()) << c.file << row;
    EXPECT_FALSE(run.Find("Your choice:")) << c.file;
    EXPECT_EQ(run.standardOutput.find("Wait a sec"), std::string::npos) << c.file;
    EXPECT_EQ(shell_e2e::FilesIn(dir.Path()), before) << c.file;
    EXPECT_EQ(dir.Read(std::string(c.file) == "topten.hob" ? "config.hob" : "topten.hob"), other);
  }
}

// A number line that is no number stops the game at once; nothing is written.
TEST(DataFiles, AMalformedNumberEndsTheGameWithError106AndTouchesNoFile) {
  // A word after a blank is accepted, as the normalising tests show, but letters joined to the
  // digits, a bare word or a decimal point are not. An empty topten.hob loads as empty entries, so
  // in the last two cases the error can come only from config.hob.
  struct {
    const char* what;
    std::string topTen;
    std::string config;
  } cases[] = {
      {"letters after a place", Crlf({"Hobrik", "12abc", "300"}), e2e::ConfigFile({"Hobrik"})},
      {"a name where a score stands", Crlf({"Hobrik", "1", "Hobrik"}), e2e::ConfigFile({"Hobrik"})},
      {"a word for the player count", "",
       Crlf({"0", "0", "0", "0", "0", "20", "Team X", "four", "A"})},
      {"a decimal slowing rate", "", Crlf({"0", "0", "0", "0", "0", "2.5", "Team X", "1", "A"})},
  };
  for (const auto& c : cases) {
    e2e::GameDir dir;
    dir.Write("topten.hob", c.topTen);
    dir.Write("config.hob", c.config);
    const std::set<std::string> before = shell_e2e::FilesIn(dir.Path());
    const e2e::GameRun run = dir.Run("8\n");
    EXPECT_EQ(run.exitCode, 106) << c.what;
    EXPECT_FALSE(run.Find("Your choice:")) << c.what;
    // A save would have filled the empty topten.hob with zero entries, so finding the same text
    // again shows that the game stopped before writing.
    EXPECT_EQ(dir.Read("topten.hob"), c.topTen) << c.what;
    EXPECT_EQ(dir.Read("config.hob"), c.config) << c.what;
    EXPECT_EQ(shell_e2e::FilesIn(dir.Path()), before) << c.what;
  }
}

}  // namespace
