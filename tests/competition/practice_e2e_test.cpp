// SPDX-License-Identifier: GPL-2.0-or-later
// Free practice on the headless device: the trainee jumps whoever plays, "Highest: " follows
// the best jump of the practice, ESC ends it, and nothing is recorded.
#include <algorithm>
#include <string>
#include <vector>

#include "competition_e2e.h"
#include "state/screen_writing.h"

namespace competition_e2e {
namespace {

// A topten file whose every hill record is 1 m and whose top ten stands on 1 point: any jump
// outside free practice would change it.
std::string LowRecords() {
  std::string text;
  auto line = [&text](const std::string& value) { text += value + "\r\n"; };
  for (int i = 1; i <= 10; ++i) {
    line("Jumper " + std::to_string(i));
    line(std::to_string(i));
    line("1");
  }
  for (int hill = 0; hill < 15; ++hill) {
    line("Holder " + std::to_string(hill));
    line("1");
  }
  for (int i = 1; i <= 5; ++i) {
    line("Team " + std::to_string(i));
    line(std::to_string(i));
    line("1");
  }
  return text;
}

// Taken off with Up after `frames` frames of the in-run, landed in telemark later on.
std::string FlownJump(int frames) {
  return "<up><wait " + std::to_string(frames) + "><up><wait 100>t ";
}

// The "Pts: " of a jump's closing screen, in tenths.
int ShownPoints(const e2e::Snapshot& press) {
  for (const std::string& row : press.rows) {
    const size_t at = row.find("Pts: ");
    if (at == std::string::npos) continue;
    std::string text = Trim(row.substr(at + 5));
    text = text.substr(0, text.find(' '));
    text.erase(text.find('.'), 1);
    return std::stoi(text.empty() || text == "-" ? text + "0" : text);
  }
  ADD_FAILURE() << "no points on screen " << press.number;
  return 0;
}

TEST(FreePractice, HighestFollowsTheBestJumpAndNothingIsRecorded) {
  e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Anna", "Bert"}));
  dir.Write("topten.hob", LowRecords());
  const std::vector<std::string> jumps = {FlownJump(45), kGiveUp,       kLeftAlone,
                                          FlownJump(40), FlownJump(48), "<esc><esc>"};
  std::string keys = "3\n\n";  // ENTER with nothing ticked: the cursor hill alone
  for (const std::string& jump : jumps) keys += jump;
  const e2e::GameRun run = dir.Run(keys + "8\n", Seed(9));
  ASSERT_EQ(run.exitCode, 0) << run.standardOutput;

  Walk walk(run);
  ASSERT_TRUE(walk.Next("menu"));
  ASSERT_TRUE(walk.Next("chooser"));
  int best = 0;
  for (size_t jump = 1; jump <= jumps.size(); ++jump) {
    ASSERT_TRUE(walk.Next(Ready("Trainee", "Round: " + std::to_string(jump),
                                "Highest: " + shell::FormatTenths(best))));
    const e2e::Snapshot* press = walk.Next("press");
    ASSERT_TRUE(press);
    best = std::max(best, ShownPoints(*press));
  }
  ASSERT_GT(best, 0) << "one of the flown jumps must score, or the test shows no raise";
  EXPECT_TRUE(walk.Next("menu")) << "ESC at the closing prompt ends the practice";
  EXPECT_EQ(walk.Left(), 1u);
  EXPECT_EQ(dir.Read("topten.hob"), LowRecords()) << "no hill record, no top-ten entry";
}

TEST(FreePractice, EscInTheChooserGoesBackWithoutAJump) {
  e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Anna"}));
  const e2e::GameRun run = dir.Run("3\n <down> <esc>8\n", Seed(1));
  ASSERT_EQ(run.exitCode, 0);
  Walk walk(run);
  ASSERT_TRUE(walk.Next("menu"));
  for (int key = 1; key <= 4; ++key) ASSERT_TRUE(walk.Next("chooser")) << key;
  const e2e::Snapshot* chooser = &run.snapshots[4];
  EXPECT_EQ(Cells(*chooser, 29, 8, 19), "-=\u2261 1. Helsinki \u2261=-");
  EXPECT_EQ(Cells(*chooser, 29, 9, 20), "-=\u2261 2. Frankfurt \u2261=-");
  EXPECT_TRUE(walk.Next("menu"));
  EXPECT_EQ(walk.Left(), 1u);
}

}  // namespace
}  // namespace competition_e2e
