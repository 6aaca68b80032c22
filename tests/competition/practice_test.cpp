// SPDX-License-Identifier: GPL-2.0-or-later
// Free practice in-process: the hill chooser's keys, markers and colours, and the passes over
// the ticked hills with the real jump (each given up at "Ready...").
#include <string>
#include <vector>

#include "competition/practice.h"
#include "support/in_process.h"

namespace competition_test {
namespace {

using in_process::BackgroundAt;
using in_process::ColourAt;
using in_process::Returns;
using in_process::Row;

using competition::state;

// Gives 0-based indexes in ascending order, whatever order the hills were ticked in, so hill 3 on
// the screen is 2 here. All 16 entries are read although the cursor stops at hill 15, so a stray
// tick in the last one would show up.
std::vector<int> TickedHills() {
  std::vector<int> hills;
  for (int hill = 0; hill < 16; ++hill) {
    if (state.practiceHills[hill] == 1) hills.push_back(hill);
  }
  return hills;
}

// The expected indexes count from 0, while the texts in `why` count hills from 1.
struct ChooserCase {
  const char* keys;
  std::vector<int> ticked;
  const char* why;
};

class Practice : public in_process::InGameDirectory {};

class Chooser : public in_process::InGameDirectory,
                public testing::WithParamInterface<ChooserCase> {};

TEST_P(Chooser, TicksTheHillsTheKeysSay) {
  const ChooserCase& c = GetParam();
  // Every script ends with ENTER, so a chooser still waiting for a key fails here before its ticks
  // are compared.
  ASSERT_TRUE(Returns(c.keys, competition::ChoosePracticeHills)) << c.why;
  EXPECT_EQ(TickedHills(), c.ticked) << c.why;
  EXPECT_EQ(shell::game.lastKey, 13) << c.why;
}

// The space after a move shows where the cursor went. In "p h g o " the four spaces toggle hill 1
// on and off twice, so nothing is ticked and ENTER takes the cursor hill, 0; a letter that moved
// the cursor would leave other ticks.
INSTANTIATE_TEST_SUITE_P(
    Keys, Chooser,
    testing::Values(
        ChooserCase{"\n", {0}, "ENTER with nothing ticked takes the cursor hill"},
        ChooserCase{"<down><down>\n", {2}, "ENTER with nothing ticked takes the cursor hill"},
        ChooserCase{"<down> <down><down>\n", {1}, "ticked hills only, not the cursor hill"},
        ChooserCase{"<up> \n", {0}, "Up on hill 1 does nothing"},
        ChooserCase{"<end><down> \n", {14}, "Down on hill 15 does nothing"},
        ChooserCase{"<end> <home> \n", {0, 14}, "End and Home jump to hills 15 and 1"},
        ChooserCase{"PP H O \n", {1, 2, 14}, "upper-case P, H, O move like Down, Up, End"},
        ChooserCase{"<end>G \n", {0}, "upper-case G moves like Home"},
        ChooserCase{"p h g o \n", {0}, "lower-case letters do nothing"},
        ChooserCase{"+-<down>+\n", {1}, "+ and - both toggle; twice leaves it unticked"},
        ChooserCase{"<down><down> <down><down><down><down>+<down><down><down><down><down>-\n",
                    {2, 6, 11},
                    "hills 3, 7 and 12"}));

TEST_F(Practice, ChooserDrawsMarkersAndTheHighlightedRow) {
  // Tick hill 3, then leave the cursor on hill 4 while it waits for the next key.
  EXPECT_FALSE(Returns("<down><down> <down>", competition::ChoosePracticeHills));
  EXPECT_EQ(Row(4), std::string(16, ' ') + std::string(16, ' ') + "FREE PRACTICE");
  EXPECT_EQ(Row(5), std::string(31, ' ') + std::string(15, '^'));
  EXPECT_EQ(Row(6), std::string(16, ' ') + "   (Choose with SPACE, ENTER when ready)");
  // Hill n stands on row 7 + n. An unticked hill has four blanks where the marker would be, so its
  // number stays in column 33.
  EXPECT_EQ(Row(8), std::string(28, ' ') + "    1. Helsinki");
  EXPECT_EQ(Row(10), std::string(28, ' ') + "-=\u2261 3. Monaco \u2261=-");
  EXPECT_EQ(Row(22), std::string(28, ' ') + "    15. Moscow");
  EXPECT_EQ(ColourAt(29, 10), 14);
  EXPECT_EQ(BackgroundAt(29, 10), 1);
  EXPECT_EQ(ColourAt(29, 11), 1) << "the cursor row in blue on cyan";
  EXPECT_EQ(BackgroundAt(29, 11), 3);
  // Column 17 is inside the blue panel; columns 1 and 65 show the cyan around it.
  EXPECT_EQ(BackgroundAt(1, 1), 3);
  EXPECT_EQ(BackgroundAt(17, 3), 1);
  EXPECT_EQ(BackgroundAt(65, 3), 3);
  // The position counts from the panel's corner at screen cell (17,3): column 17 + 16 = 33 and row
  // 9 + 2 = 11, the number of hill 4.
  EXPECT_EQ(pc::console::CursorColumn(), 17) << "the cursor on the hill number";
  EXPECT_EQ(pc::console::CursorRow(), 9);
}

TEST_F(Practice, EscInTheChooserMakesNoJumpEvenWithHillsTicked) {
  // Two spaces tick and untick hill 1, then hill 2 is ticked, so index 1 alone remains after ESC.
  ASSERT_TRUE(Returns("  <down> <esc>", competition::RunFreePractice));
  EXPECT_EQ(TickedHills(), std::vector<int>{1});
  EXPECT_EQ(state.roundNumber, 0);
  EXPECT_EQ(shell::game.lastKey, 27);
  EXPECT_EQ(state.practiceMode, 1);
}

// The practice stopped at the "Ready..." of its n-th jump (every jump before it given up):
// which hill, which round.
class PracticeStoppedAtJump : public in_process::InGameDirectory,
                              public testing::WithParamInterface<int> {};

TEST_P(PracticeStoppedAtJump, HillsThreeSevenAndTwelveInHillOrderRoundAfterRound) {
  const int jump = GetParam();
  // Ticked from the last hill to the first, so that visiting them in ticking order would fail.
  std::string keys =
      "<down><down><down><down><down><down><down><down><down><down><down>-"  // hill 12
      "<up><up><up><up><up>+<up><up><up><up> \n";                            // 7, then 3
  // Each earlier jump takes two keys: ESC gives it up at "Ready...", the space passes its closing
  // prompt. The script then runs out at the next "Ready...".
  for (int done = 1; done < jump; ++done) keys += "<esc> ";
  shell::game.playerCount = 3;
  ASSERT_FALSE(Returns(keys, competition::RunFreePractice));
  const int expectedHill[] = {2, 6, 11};
  // Jump 5 gives (5 - 1) % 3 = 1, index 6, which is hill 7 in round 5.
  EXPECT_EQ(state.currentHill, expectedHill[(jump - 1) % 3]);
  EXPECT_EQ(state.roundNumber, jump) << "the round counts the jumps across hills";
  EXPECT_EQ(state.eventNumber, 0);
  EXPECT_EQ(state.practiceMode, 1);
  EXPECT_EQ(state.practiceBest, 0);
}

// Range leaves out its end, so jumps 1 to 7 run: two full passes and the return to hill 3.
INSTANTIATE_TEST_SUITE_P(Jumps, PracticeStoppedAtJump, testing::Range(1, 8));

TEST_F(Practice, EscAtTheClosingPromptEndsThePractice) {
  shell::game.playerCount = 2;
  ASSERT_TRUE(Returns("\n<esc><esc>", competition::RunFreePractice));
  EXPECT_EQ(state.roundNumber, 1);
  EXPECT_EQ(state.currentHill, 0);
  EXPECT_EQ(state.eventPoints[51], 0);
  EXPECT_EQ(state.eventPoints[50], 0);
}

TEST_F(Practice, FTenAtTheClosingPromptDoesNotEndThePractice) {
  // F10 at "Ready..." leaves ESC as the last key, which does end it; F10 at the closing prompt
  // only sets the flag, which the next jump clears.
  ASSERT_TRUE(Returns("\n<esc><f10><esc><esc>", competition::RunFreePractice));
  // Round 2 shows that a second jump followed the F10; had F10 ended the practice, this would be
  // 1.
  EXPECT_EQ(state.roundNumber, 2);
  EXPECT_EQ(state.quitCompetition, 0);
}

}  // namespace
}  // namespace competition_test
