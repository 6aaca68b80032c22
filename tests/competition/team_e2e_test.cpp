// SPDX-License-Identifier: GPL-2.0-or-later
// Whole team competitions on the headless device: the name and line-up screens, six events of
// eight member steps, the standings, withdrawal with S, the four-player message, F10 at the
// line-up and the quit prompt.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "competition_e2e.h"

namespace competition_e2e {
namespace {

// Plays team competitions through the whole program: a config file, a key script and a seed go in,
// and the captured screens, exit code, tones and saved config are checked. The screens are mostly
// checked in the order they appeared, so a script must give each screen exactly the keys it takes;
// one key too many or too few shifts the rest. The helpers read lists by fixed rows and columns
// and hand back what the tests compare between screens, such as the hills drawn at the line-up and
// named again in the result headings.
const std::vector<std::string> kTeam = {"Anna", "Bert", "Carl", "Dora"};

// The line-up's six hills, as the screen lists them (window column 26, rows 14..19).
std::vector<std::string> LineUpHills(const e2e::Snapshot& lineUp) {
  std::vector<std::string> hills;
  for (int i = 0; i < 6; ++i) {
    // The window's top left corner is at column 15, row 2 of the screen, so its column 26 is
    // screen column 40 and its row 14 is screen row 15.
    const std::string entry = Trim(Cells(lineUp, 40, i + 15, 25));
    const std::string number = std::to_string(i + 1) + ". ";
    // An ASSERT cannot be used in a function that returns a value, so a wrong entry is reported
    // and the reading goes on.
    EXPECT_EQ(entry.rfind(number, 0), 0u) << entry;
    hills.push_back(entry.substr(number.size()));
  }
  return hills;
}

// Eight member steps (a jump and its results) and the standings.
std::string EventKeys(const std::string& step) { return Repeat(step, 8) + " "; }

// The team results list fifteen teams with points falling or staying; returns the user team's
// place.
int CheckResults(const e2e::Snapshot& screen, const std::string& userTeam) {
  // Stays 0 when the team is not in the list, which callers can tell from a real place.
  int userPlace = 0;
  // Larger than any total the six-character cell can hold, so the first place passes the
  // comparison below.
  long previous = 1L << 30;
  for (int place = 1; place <= 15; ++place) {
    const std::string number = std::to_string(place) + ". ";
    const std::string line = Cells(screen, 2, place + 2, 33);
    EXPECT_EQ(line.rfind(number, 0), 0u) << "screen " << screen.number << ", place " << place;
    if (Trim(line.substr(number.size())) == userTeam) userPlace = place;
    std::string points = Trim(Cells(screen, 35, place + 2, 6));
    // Without its point the text counts tenths: "100.0" becomes 1000, "-7.4" becomes -74 and ".0"
    // becomes 0. The cell must contain a point, as erase throws when find returns npos.
    points.erase(points.find('.'), 1);
    // stol throws on text without digits, so an empty text or a lone minus sign gets a 0 first.
    const long value = std::stol(points == "" || points == "-" ? points + "0" : points);
    // Equal totals are allowed, since teams can tie.
    EXPECT_LE(value, previous) << "screen " << screen.number << ", place " << place;
    previous = value;
  }
  EXPECT_EQ(Trim(screen.Row(25)), "Won't you press a key... S - sends the team to the next event.");
  return userPlace;
}

int ListedTeams(const e2e::Snapshot& standings) {
  int listed = 0;
  while (listed < 15 && Trim(Cells(standings, 2, listed + 3, 38)) != "") ++listed;
  // The count above stops at the first blank row. Checking the rest down to row 17 shows that no
  // team follows a gap: with six teams, rows 9 to 17 must be blank.
  for (int row = listed + 3; row <= 17; ++row) EXPECT_EQ(Trim(standings.Row(row)), "") << row;
  return listed;
}

TEST(WholeTeamCompetition, SixEventsOnSixDrawnHillsEightStepsEach) {
  e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile(kTeam, 20, "Snow Owls"));
  // The 2 picks the team competition, the empty line keeps the team name and the space leaves the
  // line-up. Each event then takes eight steps and one more space for the standings, and 8 ends
  // the program.
  const std::string keys = "2\n\n " + Repeat(EventKeys(kGiveUp + " "), 6) + "8\n";
  const e2e::GameRun run = dir.Run(keys, Seed(21));
  ASSERT_EQ(run.exitCode, 0) << run.standardOutput;

  Walk walk(run);
  ASSERT_TRUE(walk.Next("menu"));
  const e2e::Snapshot* name = walk.Next("team name");
  ASSERT_TRUE(name);
  EXPECT_EQ(Trim(name->Row(6)), "Your team is called Snow Owls");
  const e2e::Snapshot* lineUp = walk.Next("line-up");
  ASSERT_TRUE(lineUp);
  // The members are on rows 8 to 11, in the order of the config file.
  for (int m = 1; m <= 4; ++m) EXPECT_EQ(Trim(Cells(*lineUp, 40, m + 7, 20)), kTeam[m - 1]);
  const std::vector<std::string> hills = LineUpHills(*lineUp);
  EXPECT_EQ(std::set<std::string>(hills.begin(), hills.end()).size(), 6u) << "six different hills";

  for (int event = 1; event <= 6; ++event) {
    const std::string e = std::to_string(event);
    for (int round = 1; round <= 2; ++round) {
      for (int member = 1; member <= 4; ++member) {
        const e2e::Snapshot* ready =
            walk.Next(Ready(kTeam[member - 1], "Round: " + std::to_string(round), "Event: " + e));
        ASSERT_TRUE(ready);
        EXPECT_EQ(Trim(ready->Row(19)).substr(0, 12), "Snow Owls #" + std::to_string(member));
        ASSERT_TRUE(walk.Next("press"));
        // Seven of the eight steps show a scoreboard with round and jumper in its heading. The
        // step of member 4 in round 2 completes the event and shows the results heading instead.
        const bool complete = member == 4 && round == 2;
        const e2e::Snapshot* results =
            walk.Next(complete ? "team results " + e + " - " + hills[event - 1] + " -"
                               : "team scoreboard " + e + " - " + hills[event - 1] + " - Round " +
                                     std::to_string(round) + " Jumper " + std::to_string(member));
        ASSERT_TRUE(results);
        // A place of 0 would mean that the player's team is missing from the list.
        EXPECT_GT(CheckResults(*results, "Snow Owls"), 0);
      }
    }
    const e2e::Snapshot* standings = walk.Next(event < 6 ? "team standings " + e : "team final");
    ASSERT_TRUE(standings);
    const int listed = ListedTeams(*standings);
    // Later events can bring further teams into the points, so the number is certain after the
    // first event alone.
    if (event == 1) {
      EXPECT_EQ(listed, 6) << "after event 1 exactly six teams have team points";
    }
    EXPECT_EQ(Trim(standings->Row(25)),
              event < 6 ? "ESC - quits the Cup  T - sTatistics" : "T - sTatistics");
  }
  EXPECT_TRUE(walk.Next("menu"));
  EXPECT_EQ(walk.Left(), 1u);
}

// Members 1 and 2 really jump (and land badly); after member 2's results S sends the
// team on: the event's results once more with the team on 0, then the standings; ESC there and
// "y" end the competition, and the statistics show the withdrawal.
TEST(TeamWithdrawal, SAfterMemberTwoInRoundOne) {
  e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile(kTeam, 20, "Snow Owls"));
  // Member 1's results are left with a space and member 2's with S. The next space leaves the
  // repeated results, ESC at the standings opens the prompt, y confirms it, and 7 opens the
  // statistics.
  const std::string keys =
      "2\n\n " + kLeftAlone + " " + kLeftAlone + "S" + " " + "<esc>y\n" + "7\n " + "8\n";
  const e2e::GameRun run = dir.Run(keys, Seed(8));
  ASSERT_EQ(run.exitCode, 0) << run.standardOutput;

  Walk walk(run);
  const e2e::Snapshot* lineUp = walk.SkipTo("line-up");
  ASSERT_TRUE(lineUp);
  const std::string hill = LineUpHills(*lineUp)[0];
  for (int member = 1; member <= 2; ++member) {
    ASSERT_TRUE(walk.Next(Ready(kTeam[member - 1], "Round: 1", "Event: 1")));
    ASSERT_TRUE(walk.Next("press"));
    ASSERT_TRUE(
        walk.Next("team scoreboard 1 - " + hill + " - Round 1 Jumper " + std::to_string(member)));
  }
  const e2e::Snapshot* results = walk.Next("team results 1 - " + hill + " -");
  ASSERT_TRUE(results) << "round 2 is skipped";
  EXPECT_EQ(CheckResults(*results, "Snow Owls"), 15);
  // Place 15 is on row 17, and a total of zero is printed with no digit before the point.
  EXPECT_EQ(Trim(Cells(*results, 35, 17, 6)), ".0");
  ASSERT_TRUE(walk.Next("team standings 1"));
  ASSERT_TRUE(walk.Next("team prompt"));
  ASSERT_TRUE(walk.Next("menu"));

  const e2e::Snapshot* stats = walk.Next("team stats");
  ASSERT_TRUE(stats);
  // Member m's block starts at column 17m - 2; event 1 takes rows 5 (round 1) and 6 (round 2).
  for (int m = 1; m <= 4; ++m) {
    // Member 1's block starts at column 15 and member 4's at column 66. The mark stands 12 columns
    // further right.
    const int block = 17 * m - 2;
    EXPECT_EQ(Cells(*stats, block, 5, 3), "15.") << "member " << m << ", round 1";
    EXPECT_EQ(Cells(*stats, block, 6, 3), "15.") << "member " << m << ", round 2";
    EXPECT_EQ(Cells(*stats, block + 12, 6, 1), "N") << "member " << m << ", round 2";
    // S is pressed after member 2 has jumped, yet it takes that jump's place away too. Member 1's
    // first round is the one result that stays.
    if (m == 1) {
      EXPECT_NE(Cells(*stats, block + 12, 5, 1), "N") << "member 1 jumped and was not sent on";
    } else {
      EXPECT_EQ(Cells(*stats, block + 12, 5, 1), "N") << "member " << m << ", round 1";
    }
  }
  EXPECT_TRUE(walk.Next("menu"));
}

TEST(TeamQuitPrompt, AnythingButYGoesOn) {
  e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile(kTeam));
  // Eight steps finish event 1. ESC at its standings asks the question, n refuses, and F10 is then
  // pressed at the first jump of event 2.
  const std::string keys = "2\n\n " + Repeat(kGiveUp + " ", 8) + "<esc>" + "n\n<f10>8\n";
  const e2e::GameRun run = dir.Run(keys, Seed(4));
  ASSERT_EQ(run.exitCode, 0);
  Walk walk(run);
  ASSERT_TRUE(walk.SkipTo("team standings 1"));
  const e2e::Snapshot* prompt = walk.Next("team prompt");
  ASSERT_TRUE(prompt);
  EXPECT_EQ(prompt->Row(25).substr(0, 35), "Do you really want to quit? (y/n): ");
  EXPECT_TRUE(walk.Next(Ready("Anna", "Round: 1", "Event: 2")));
  EXPECT_TRUE(walk.Next("menu")) << "F10 at Ready... ends the competition";
}

TEST(TeamFourPlayers, FewerThanFourGetTheMessageWithABeepWhenAsked) {
  for (int players = 1; players <= 3; ++players) {
    for (int beep : {0, 1}) {
      e2e::GameDir dir;
      const std::vector<std::string> names(kTeam.begin(), kTeam.begin() + players);
      // The last argument switches the beep on or off for this run.
      dir.Write("config.hob", e2e::ConfigFile(names, 20, "Team Hobrik", 0, beep));
      const e2e::GameRun run = dir.Run("2\n 8\n", Seed(1));
      ASSERT_EQ(run.exitCode, 0);
      Walk walk(run);
      ASSERT_TRUE(walk.Next("menu"));
      const e2e::Snapshot* message = walk.Next("four players");
      ASSERT_TRUE(message);
      const std::vector<std::string> lines = {" Hey! You have to have at least",
                                              " FOUR players in order to play the",
                                              " Team Competition.",
                                              "",
                                              " If you can't find three friends",
                                              " to join, you can always sign yourself",
                                              " up four times.",
                                              "",
                                              " Press a key y'all..."};
      for (size_t i = 0; i < lines.size(); ++i) {
        // The box is 41 columns wide, from 20 to 60. Padding the expected text to that width also
        // checks that the rest of each row is blank.
        EXPECT_EQ(Cells(*message, 20, int(i) + 8, 41),
                  lines[i] + std::string(41 - lines[i].size(), ' '))
            << "row " << i + 8;
      }
      EXPECT_TRUE(walk.Next("menu"));
      const int beeps = int(std::count(run.tones.begin(), run.tones.end(), "tone 2000 Hz 15 ms"));
      // The setting is 0 or 1, so it doubles as the expected number of tones.
      EXPECT_EQ(beeps, beep) << players << " players, beep " << beep;
    }
  }
}

TEST(TeamName, TwentyThreeCharactersAreAskedAgainTwentyTwoAreTaken) {
  e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile(kTeam, 20, "Snow Owls"));
  const std::string tooLong(23, 'x');
  const std::string longest = "Twenty-two Characters!";
  ASSERT_EQ(longest.size(), 22u);
  // The name of 23 characters is refused and the next line answers the second question. F10 leaves
  // the line-up, then 7 opens the statistics and 8 ends the program.
  const e2e::GameRun run = dir.Run("2\n" + tooLong + "\n" + longest + "\n<f10>7\n 8\n", Seed(2));
  ASSERT_EQ(run.exitCode, 0);
  Walk walk(run);
  ASSERT_TRUE(walk.Next("menu"));
  ASSERT_TRUE(walk.Next("team name"));
  const e2e::Snapshot* again = walk.Next("team name");
  ASSERT_TRUE(again) << "23 characters are refused";
  const e2e::Snapshot* lineUp = walk.Next("line-up");
  ASSERT_TRUE(lineUp);
  EXPECT_EQ(Trim(lineUp->Row(6)), "Your team is called    " + longest);
  ASSERT_TRUE(walk.Next("menu")) << "F10 at the line-up cancels the competition";
  // The statistics screen is the cup's, not the team competition's, so backing out at the line-up
  // did not switch the mode.
  ASSERT_TRUE(walk.Next("cup stats")) << "nothing of the team competition began";
  ASSERT_TRUE(walk.Next("menu"));
  const std::string config = dir.Read("config.hob");
  // With line ends on both sides the name must fill a whole line; a longer name that merely
  // contains it would not match.
  EXPECT_NE(config.find("\r\n" + longest + "\r\n"), std::string::npos) << "the new name is kept";
}

TEST(TeamName, AnEmptyLineKeepsTheOldName) {
  e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile(kTeam, 20, "Snow Owls"));
  const e2e::GameRun run = dir.Run("2\n\n<f10>8\n", Seed(2));
  ASSERT_EQ(run.exitCode, 0);
  // This hint belongs to the line-up, so finding it shows that the empty line was accepted as an
  // answer.
  const e2e::Snapshot* lineUp = run.Find("Press a key, mon...");
  ASSERT_TRUE(lineUp);
  EXPECT_EQ(Trim(lineUp->Row(6)), "Your team is called    Snow Owls");
}

}  // namespace
}  // namespace competition_e2e
