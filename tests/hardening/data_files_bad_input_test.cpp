// SPDX-License-Identifier: GPL-2.0-or-later
// Damaged data files through the real binary: each loads as the reading rules say (defaults
// for what is missing, low bits of numbers too big, names cut at 255 characters, Ctrl-Z ending
// the file) or stops with error 106, and the game writes nothing it was not asked to write.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "hardening_run.h"

namespace {

using hardening::ConfigLines;
using hardening::Crlf;
using hardening::TopTenLines;
using hardening::TopTenLinesKept;

// Nearly every check here starts the game on prepared data files, lets it exit through the saving
// menu choice and compares the whole directory with what it should now hold. Where the result can
// be foretold, a case pairs the damaged bytes with an Expected built by Saved or Stopped106, and
// ExpectLoadAndExit does the rest. Random bytes have no foretold result, so that test runs the
// game a second time on its own output and demands that nothing changes. Files that cannot be
// opened at all end the game before the menu.
const std::string kMissingTopTen =
    "Error #92A: Kuka on hukannut TOPTEN.HOB:n? Perkeleen Tulpo, oliko se sin\u00e4?!";
const std::string kMissingConfig =
    "Error #345: Kuka on hukannut CONFIG.HOB:n? Perkeleen Tulpo, oliko se sin\u00e4?!";
// The number in the message is also the exit code of the game.
const std::string kError106 = "Runtime error 106: invalid numeric format";

// The config file the game writes when it has read nothing of it.
const std::vector<std::string> kDefaultConfig = {"0", "0",           "0", "0",     "0",
                                                 "0", "Team Hobrik", "1", "Hobrik"};

// Lines count from 1, as in the case tables. The vector is taken by value, so the caller's lines
// stay as they were and calls can be nested to change several lines; a line number outside the
// vector throws.
std::vector<std::string> With(std::vector<std::string> lines, size_t line,
                              const std::string& text) {
  lines.at(line - 1) = text;
  return lines;
}

// The config as saved after loading only its first `kept` lines.
std::vector<std::string> ConfigLinesKept(size_t kept) {
  const std::vector<std::string> full = ConfigLines();
  std::vector<std::string> saved;
  for (size_t line = 1; line <= 6; ++line) saved.push_back(kept >= line ? full[line - 1] : "0");
  saved.push_back(kept >= 7 ? full[6] : "Team Hobrik");
  if (kept < 8) {
    saved.insert(saved.end(), {"1", "Hobrik"});
    return saved;
  }
  // Once the count of 4 has been read, four names are saved whatever follows, and the missing ones
  // are empty: keeping 10 lines gives Anna, Bert and two empty lines.
  saved.push_back("4");
  for (size_t line = 9; line <= 12; ++line) saved.push_back(kept >= line ? full[line - 1] : "");
  return saved;
}

// What a run must leave behind. The two files are judged separately, and a default object stands
// for a normal exit that saves nothing.
struct Expected {
  int exitCode = 0;
  std::string message;  // on the final screen; "" = none expected
  // The files after the run; nullopt = byte for byte as before (nothing saved).
  std::optional<std::string> topTen;
  std::optional<std::string> config;
};

// Starts the game on these files and exits through menu choice 8 (which saves).
void ExpectLoadAndExit(const std::string& what, const std::string& topTen,
                       const std::string& config, const Expected& expected) {
  SCOPED_TRACE(what);
  const e2e::GameDir dir;
  dir.Write("topten.hob", topTen);
  dir.Write("config.hob", config);
  // Taken after the damaged files are written, so that "unchanged" means the damaged bytes
  // themselves are still there.
  const hardening::Files before = hardening::FilesIn(dir.Path());
  const hardening::Outcome run = hardening::Run(dir, hardening::Keys("8\n"));
  EXPECT_EQ(run.exitCode, expected.exitCode) << run.standardOutput;
  if (!expected.message.empty()) {
    EXPECT_NE(run.standardOutput.find(expected.message), std::string::npos) << run.standardOutput;
  }
  hardening::Files after = hardening::FilesIn(dir.Path());
  // Starting from the old state means that every file not named in the expectation must stay as it
  // was.
  hardening::Files wanted = before;
  if (expected.topTen) wanted["topten.hob"] = *expected.topTen;
  if (expected.config) wanted["config.hob"] = *expected.config;
  // The two data files are compared by content first, so that a failure prints them. The
  // comparison of the whole directory then catches any other file that was added, removed or
  // changed.
  EXPECT_EQ(after["topten.hob"], wanted["topten.hob"]);
  EXPECT_EQ(after["config.hob"], wanted["config.hob"]);
  EXPECT_EQ(hardening::Differences(after, wanted), std::vector<std::string>{})
      << "files written or changed";
}

// The exit writes both files, so both are always expected anew, with CR LF line ends. A case that
// damages only topten.hob can leave out the config, which then comes back as the intact
// ConfigLines.
Expected Saved(const std::vector<std::string>& topTen,
               const std::vector<std::string>& config = ConfigLines()) {
  return {0, "", Crlf(topTen), Crlf(config)};
}

// The error comes while loading, before the menu could save, so both files must keep their bytes.
Expected Stopped106() { return {106, kError106, std::nullopt, std::nullopt}; }

// CR and LF would end the line and 26 (Ctrl-Z) the file, which leaves 256 - 3 = 253 bytes. That is
// below the limit of 255, so the name must come back uncut, including its zero byte.
std::string BinaryName() {
  std::string name;
  for (int c = 0; c < 256; ++c)
    if (c != '\r' && c != '\n' && c != 26) name.push_back(static_cast<char>(c));
  return name;  // 253 characters: every byte a name line can hold
}

TEST(DamagedDataFiles, LoadAsTheReadingRulesSayOrStopWithError106) {
  const std::string topTen = Crlf(TopTenLines());
  const std::string config = Crlf(ConfigLines());
  // Longer than the 255 characters a name can keep, so the last 45 must be dropped.
  const std::string longName(300, 'x');
  struct Case {
    const char* what;
    std::string topTen, config;
    Expected expected;
  };
  // Numbers are read as signed 32-bit values first: 2147483648 does not fit and stops the game.
  // What fits is cut to its field: 70000 - 65536 = 4464, -40000 + 65536 = 25536, 300 - 256 = 44,
  // and a player count of -252 + 256 = 4. Flags differ: 257 is saved as 0 although its low byte is
  // 1. A blank ends a number and the rest of the line is ignored, so "7" with words after blanks
  // loads, while "12abc" is an error.
  const std::vector<Case> cases = {
      {"empty topten file", "", config, Saved(TopTenLinesKept(0))},
      {"empty config file", topTen, "", Saved(TopTenLines(), kDefaultConfig)},
      {"both empty", "", "", Saved(TopTenLinesKept(0), kDefaultConfig)},
      {"a name of binary bytes", Crlf(With(TopTenLines(), 1, BinaryName())), config,
       Saved(With(TopTenLines(), 1, BinaryName()))},
      {"binary bytes on a number line", Crlf(With(TopTenLines(), 2, "\x01\x02\xff")), config,
       Stopped106()},
      {"a name of 300 characters", Crlf(With(TopTenLines(), 4, longName)), config,
       Saved(With(TopTenLines(), 4, longName.substr(0, 255)))},
      {"a config name of 300 characters", topTen, Crlf(With(ConfigLines(), 9, longName)),
       Saved(TopTenLines(), With(ConfigLines(), 9, longName.substr(0, 255)))},
      {"a number line of 300 characters",
       Crlf(With(TopTenLines(), 2, "7" + std::string(300, ' ') + "and words")), config,
       Saved(With(TopTenLines(), 2, "7"))},
      {"a number of 300 digits", Crlf(With(TopTenLines(), 3, std::string(300, '9'))), config,
       Stopped106()},
      {"a number beyond 32 bits", Crlf(With(TopTenLines(), 3, "2147483648")), config, Stopped106()},
      {"a negative number beyond 32 bits", Crlf(With(TopTenLines(), 32, "-2147483649")), config,
       Stopped106()},
      {"a number with letters after it", Crlf(With(TopTenLines(), 3, "12abc")), config,
       Stopped106()},
      {"a score beyond 16 bits", Crlf(With(TopTenLines(), 3, "70000")), config,
       Saved(With(TopTenLines(), 3, "4464"))},
      {"a negative score beyond 16 bits", Crlf(With(TopTenLines(), 6, "-40000")), config,
       Saved(With(TopTenLines(), 6, "25536"))},
      {"a place beyond 8 bits", Crlf(With(TopTenLines(), 2, "300")), config,
       Saved(With(TopTenLines(), 2, "44"))},
      {"a negative place", Crlf(With(TopTenLines(), 5, "-1")), config,
       Saved(With(TopTenLines(), 5, "255"))},
      {"a hill record beyond 16 bits", Crlf(With(TopTenLines(), 32, "65686")), config,
       Saved(With(TopTenLines(), 32, "150"))},
      {"a slowing rate beyond 8 bits", topTen, Crlf(With(ConfigLines(), 6, "300")),
       Saved(TopTenLines(), With(ConfigLines(), 6, "44"))},
      {"a player count whose low byte is 1", topTen, Crlf(With(ConfigLines(), 8, "257")),
       Saved(TopTenLines(), {"1", "1", "0", "1", "1", "20", "Sisu", "1", "Anna"})},
      {"a negative player count whose low byte is 4", topTen, Crlf(With(ConfigLines(), 8, "-252")),
       Saved(TopTenLines(), ConfigLines())},
      {"flags neither 0 nor 1", topTen, Crlf(With(With(ConfigLines(), 1, "257"), 2, "-1")),
       Saved(TopTenLines(), With(With(ConfigLines(), 1, "0"), 2, "0"))},
      {"Ctrl-Z in the middle of a name", Crlf(With(TopTenLines(), 4, "Ju\x1amper 2")), config,
       Saved(With(TopTenLinesKept(4), 4, "Ju"))},
      {"Ctrl-Z right after a number", topTen,
       Crlf(With(ConfigLines(), 2,
                 "1\x1a"
                 "0")),
       Saved(TopTenLines(), {"1", "1", "0", "0", "0", "0", "Team Hobrik", "1", "Hobrik"})},
      {"lines ended by LF alone",
       [] {
         // Built by hand because Crlf would add the CR. The lines must load the same, and the save
         // puts CR LF back.
         std::string text;
         for (const std::string& line : TopTenLines()) text += line + "\n";
         return text;
       }(),
       config, Saved(TopTenLines())},
      {"fewer names than players", topTen,
       Crlf({"1", "1", "0", "1", "1", "20", "Sisu", "4", "Anna", "Bert"}),
       Saved(TopTenLines(), {"1", "1", "0", "1", "1", "20", "Sisu", "4", "Anna", "Bert", "", ""})},
  };
  // The checks inside do not stop the test, so one failing case does not hide the later ones; the
  // trace names the case.
  for (const Case& c : cases) ExpectLoadAndExit(c.what, c.topTen, c.config, c.expected);
}

TEST(DamagedDataFiles, TruncatedAtEveryLineLoadTheLinesThatAreThere) {
  const std::vector<std::string> topTen = TopTenLines();
  const std::vector<std::string> config = ConfigLines();
  // The count runs up to and including the full size, so the last round is the undamaged file.
  for (size_t kept = 0; kept <= topTen.size(); ++kept) {
    const std::string whole = Crlf(std::vector<std::string>(topTen.begin(), topTen.begin() + kept));
    ExpectLoadAndExit("topten.hob cut after line " + std::to_string(kept), whole, Crlf(config),
                      Saved(TopTenLinesKept(kept)));
    // An empty file has no line end to cut, and size() - 2 would wrap around. For the others the
    // last two bytes are the CR LF, and a last line without them must load just like a complete
    // one.
    if (kept > 0)
      ExpectLoadAndExit("topten.hob cut before the line end of line " + std::to_string(kept),
                        whole.substr(0, whole.size() - 2), Crlf(config),
                        Saved(TopTenLinesKept(kept)));
  }
  // The same two cuts for the config, where the expected defaults depend on how far the reading
  // came.
  for (size_t kept = 0; kept <= config.size(); ++kept) {
    const std::string whole = Crlf(std::vector<std::string>(config.begin(), config.begin() + kept));
    ExpectLoadAndExit("config.hob cut after line " + std::to_string(kept), Crlf(topTen), whole,
                      Saved(topTen, ConfigLinesKept(kept)));
    if (kept > 0)
      ExpectLoadAndExit("config.hob cut before the line end of line " + std::to_string(kept),
                        Crlf(topTen), whole.substr(0, whole.size() - 2),
                        Saved(topTen, ConfigLinesKept(kept)));
  }
}

// Random bytes: whatever they are, the game either loads them and rewrites the files in a form
// it reads back to the same files, or stops with error 106 and leaves them alone.
TEST(DamagedDataFiles, RandomGarbageLoadsOrStopsWith106AndNeverCrashes) {
  // The fixed seed gives the same files on every run, and taking remainders avoids the library
  // distributions, whose results may differ between implementations. Adding, removing or
  // reordering a draw changes all later rounds, and with them whether both outcomes counted below
  // still occur.
  std::mt19937 random(1994);
  int loaded = 0, stopped = 0;
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Even rounds: any byte; odd rounds: digits, signs, blanks and line ends, which load more
    // often.
    const std::string alphabet =
        "0123456789-+ \t\r\n\x1a"
        "ab";
    // In the alphabet the letters a and b stand in a literal of their own, because as hex digits
    // they would otherwise become part of the \x1a escape before them.
    auto garbage = [&](size_t length) {
      std::string bytes(length, '\0');
      for (char& c : bytes)
        c = round % 2 == 0 ? static_cast<char>(random() & 0xFF)
                           : alphabet[random() % alphabet.size()];
      return bytes;
    };
    const e2e::GameDir dir;
    // Lengths run from 0 to 899 here and from 0 to 119 for the config, so empty files are possible
    // too.
    dir.Write("topten.hob", garbage(random() % 900));
    dir.Write("config.hob", garbage(random() % 120));
    const hardening::Files before = hardening::FilesIn(dir.Path());
    const hardening::Outcome first = hardening::Run(dir, hardening::Keys("8\n"));
    // Any other code is a failure: 255, for one, would mean that the game went on waiting after
    // its keys were used up.
    ASSERT_TRUE(first.exitCode == 0 || first.exitCode == 106) << first.exitCode << "\n"
                                                              << first.standardOutput;
    ++(first.exitCode == 0 ? loaded : stopped);
    if (first.exitCode == 106) {
      EXPECT_EQ(hardening::Differences(hardening::FilesIn(dir.Path()), before),
                std::vector<std::string>{});
      continue;
    }
    const hardening::Files saved = hardening::FilesIn(dir.Path());
    EXPECT_EQ(saved.size(), before.size()) << "the save left another file";
    // The first save may differ from the garbage, since a place of 300 is written as 44. Reading
    // 44 gives 44 again, so a second load and save must succeed and change nothing.
    const hardening::Outcome second = hardening::Run(dir, hardening::Keys("8\n"));
    EXPECT_EQ(second.exitCode, 0) << second.standardOutput;
    EXPECT_EQ(hardening::Differences(hardening::FilesIn(dir.Path()), saved),
              std::vector<std::string>{})
        << "the rewritten files are not read back as written";
  }
  EXPECT_GT(loaded, 0) << "no garbage loaded: the rewriting went untested";
  EXPECT_GT(stopped, 0) << "no garbage stopped the game: error 106 went untested";
}

TEST(DamagedDataFiles, ADirectoryInPlaceOfADataFileIsAMissingFile) {
  for (const char* name : {"topten.hob", "config.hob"}) {
    SCOPED_TRACE(name);
    const e2e::GameDir dir;
    // The file has to go first, as a directory cannot be created under a name that is taken.
    dir.Remove(name);
    std::filesystem::create_directory(dir.Path() / name);
    const hardening::Files before = hardening::FilesIn(dir.Path());
    const hardening::Outcome run = hardening::Run(dir, hardening::Keys("8\n"));
    // A missing data file is not a run-time error: the game prints its message and ends with code
    // 0, so only the text and the absent menu tell this from a normal exit.
    EXPECT_EQ(run.exitCode, 0);
    const std::string& message =
        std::string(name) == "topten.hob" ? kMissingTopTen : kMissingConfig;
    EXPECT_NE(run.standardOutput.find(message), std::string::npos) << run.standardOutput;
    EXPECT_FALSE(run.Shows("Your choice:")) << "the menu came up";
    EXPECT_EQ(hardening::Differences(hardening::FilesIn(dir.Path()), before),
              std::vector<std::string>{});
  }
}

TEST(DamagedDataFiles, AnUnreadableDataFileIsAMissingFile) {
  const e2e::GameDir dir;
  hardening::WrappedRun options = hardening::Keys("8\n");
  std::string why;
  // Root can read a file whatever its mode, so the game must run as an ordinary user. The helper
  // adjusts the options for that, which is why these same options go to Run; where it cannot, the
  // test is skipped.
  if (!hardening::AsUnprivilegedPlayer(dir, {}, options, why)) GTEST_SKIP() << why;
  std::filesystem::permissions(dir.Path() / "config.hob", std::filesystem::perms::none);
  const hardening::Outcome run = hardening::Run(dir, options);
  // The mode is given back before the first check, so it is restored whatever the checks find.
  std::filesystem::permissions(dir.Path() / "config.hob", std::filesystem::perms::owner_all);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.standardOutput.find(kMissingConfig), std::string::npos) << run.standardOutput;
}

}  // namespace
