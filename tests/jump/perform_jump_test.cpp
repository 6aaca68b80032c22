// SPDX-License-Identifier: GPL-2.0-or-later
// Whole jumps in-process on a plain synthetic hill, keyed through the headless key script:
// the start key rules, abandoning, the take-off, the landing outcomes, the stored results,
// the marks and the hill record.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "jump/perform_jump.h"
#include "jump/screen_geometry.h"
#include "pc/graph.h"
#include "state/competition_state.h"
#include "state/game_state.h"
#include "state/jump_state.h"
#include "support/flight_planner.h"
#include "support/jump_session.h"
#include "testing/test_hooks.h"

namespace {

using jump::state;
using jump_test::Plan;
using jump_test::PlannedJump;

// The start key read at "Ready..." counts as frame 0 of the loop for the key script's waits.
constexpr int kStartToFirstFrame = 1;
constexpr uint8_t kPlayer = 1;  // roster slot 50, "Hobrik"
// Metres the jumper advances in the first frame on hill 0, so a run started at -30 and left after
// one frame ends at -29.46.
constexpr double kHillZeroStep = 0.54;
// On the synthetic hill 0: take-off 5 m before the edge, 15 degrees, telemark in good time.
const Plan kGoodPlan{5, 15, 10, true};

// The values checked below are 0 for no mark, 1 for an early take-off, 2 for no valid landing, 3
// for a fall from the risk, 4 for an abandoned jump and 5 for a new hill record.
uint8_t Mark(int event, int player, int round) {
  return competition::state.jumpMark[event][player][round];
}

// Each test prepares the hill and the competition with Planned, changes whatever settings it
// needs, then runs the real jump with a key script. Planned calls CupJump, so a test that wants
// another mode or round sets it after Planned, not before.
class SyntheticHillJump : public ::testing::Test {
 protected:
  // A cup jump of player 1 in round 1 of event 1 on the synthetic picture of `hill`.
  PlannedJump Planned(int hill, const Plan& plan) {
    // The hill is put on the screen before the plan is flown on it. The jump state is cleared
    // after the planning, so that the game's own jump starts from a fresh state.
    session_.UseSyntheticHill(hill);
    session_.ShowHill(hill);
    const PlannedJump planned = jump_test::FlyPlan(plan);
    state = jump::JumpState{};
    session_.CupJump(hill, 1);
    return planned;
  }
  void Jump(const std::string& script) {
    // The script must hold all the keys of the jump before it starts, including the one for the
    // final wait where there is one.
    pc::test::SetKeyScript(script);
    jump::PerformJump(kPlayer);
  }
  // Flies the plan in the game, ending with a key for "Press a key...".
  PlannedJump JumpAsPlanned(int hill, const Plan& plan) {
    const PlannedJump planned = Planned(hill, plan);
    Jump(jump_test::KeyScript(planned, kStartToFirstFrame) + "x");
    return planned;
  }
  // Rows from the foot point down to the slope.
  static long HeightAboveSlope() {
    // Counts rows down from the foot point to the first ground pixel, stopping at row 200 if there
    // is none. It reads the screen as the jump left it, so it is only meaningful while the hill
    // picture is still there.
    const jump::ScreenPoint foot = jump::FootPoint(state);
    long y = foot.y;
    while (y < 200 && !jump::IsGround(pc::graph::GetPixel(int(foot.x), int(y)))) ++y;
    return y - foot.y;
  }

  jump_test::JumpSession session_;
};

TEST_F(SyntheticHillJump, AGoodJumpLandsAndItsPointsGoToThePlayer) {
  const PlannedJump planned = JumpAsPlanned(0, kGoodPlan);
  ASSERT_TRUE(planned.CanLand());
  EXPECT_EQ(state.fallen, 0);
  // The plan and the game may differ by up to 3 m; the points below are compared with the game's
  // own result instead.
  EXPECT_NEAR(state.jumpDistance, planned.distance, 3);
  EXPECT_GT(state.jumpPoints, 0);
  // The single jumper's points sit in slot 51 minus the player number: player 1 in slot 50, player
  // 0 in slot 51.
  EXPECT_EQ(competition::state.eventPoints[50], state.jumpPoints);
  EXPECT_EQ(competition::state.practiceBest, state.jumpPoints);
  EXPECT_EQ(Mark(1, kPlayer, 1), 0);
  EXPECT_EQ(shell::game.lastKey, 'x');
  EXPECT_EQ(competition::state.quitCompetition, 0);
}

TEST_F(SyntheticHillJump, PlainHAtReadyIsIgnoredAndEscAbandonsAfterOneFrame) {
  Planned(0, {});
  // Both H keys are passed over at the start prompt, Esc then starts the run and ends it after one
  // frame, and x answers the final wait.
  Jump("HH<esc>x");
  EXPECT_NEAR(state.posX, -30 + kHillZeroStep, 1e-9);
  EXPECT_EQ(state.jumpDistance, 0);
  EXPECT_EQ(state.jumpPoints, 0);
  EXPECT_EQ(state.fallen, 1);
  EXPECT_EQ(Mark(1, kPlayer, 1), 4);
  EXPECT_EQ(state.firstFlightFrame, 1);  // never reached the edge, and no run-out reset it
  EXPECT_EQ(shell::game.lastKey, 'x');
}

TEST_F(SyntheticHillJump, F10AtReadyRunsOneFrameQuitsAndSkipsTheFinalWait) {
  Planned(0, {});
  Jump("<f10>");  // nothing is left for "Press a key...": it must not wait
  EXPECT_NEAR(state.posX, -30 + kHillZeroStep, 1e-9);
  EXPECT_EQ(competition::state.quitCompetition, 1);
  // 27 is the code of Esc: F10 leaves the same last key as Esc would, and differs by setting
  // quitCompetition.
  EXPECT_EQ(shell::game.lastKey, 27);
  EXPECT_EQ(Mark(1, kPlayer, 1), 4);
  EXPECT_EQ(competition::state.eventPoints[50], 0);
}

TEST_F(SyntheticHillJump, EscInFlightGivesNothingAndNoRunOut) {
  const PlannedJump planned = Planned(0, kGoodPlan);
  // The space starts the run. Up is never typed, so the jumper leaves the edge without a push; the
  // first planned key marks the take-off 5 m before the edge, and 25 frames later he is past it
  // and in the air.
  Jump(" <wait " + std::to_string(planned.keys.front().frame + 25) + "><esc>x");
  EXPECT_GT(state.posX, 3);
  EXPECT_GT(HeightAboveSlope(), 3);  // still in the air where the flight was left
  EXPECT_EQ(state.jumpDistance, 0);
  EXPECT_EQ(state.jumpPoints, 0);
  EXPECT_EQ(Mark(1, kPlayer, 1), 4);
  EXPECT_EQ(competition::state.eventPoints[50], 0);
  EXPECT_EQ(competition::state.quitCompetition, 0);
}

TEST_F(SyntheticHillJump, F10InFlightQuitsWithoutTheFinalWait) {
  const PlannedJump planned = Planned(0, kGoodPlan);
  // The script ends with F10 and has no key for the final wait, as that wait must be skipped.
  Jump(" <wait " + std::to_string(planned.keys.front().frame + 25) + "><f10>");
  EXPECT_EQ(competition::state.quitCompetition, 1);
  EXPECT_EQ(shell::game.lastKey, 27);
  EXPECT_EQ(state.jumpDistance, 0);
}

TEST_F(SyntheticHillJump, NoTakeoffLandsShort) {
  // A take-off distance of 0 plans a jump without the Up key; the landing is still planned, so
  // only the push is missing.
  const PlannedJump planned = JumpAsPlanned(0, {0, 15, 8, true});
  EXPECT_EQ(state.takeoffPressed, 0);
  EXPECT_EQ(state.pushSpeed, 0);
  EXPECT_LT(state.jumpDistance, 121 * 0.6);
  EXPECT_NEAR(state.jumpDistance, planned.distance, 3);
}

TEST_F(SyntheticHillJump, AnEarlyTakeoffBeepsAndIsMarked) {
  shell::game.earlyBeepOn = 1;
  // Up 10 m before the edge instead of 5 makes the take-off early. The jump still counts and can
  // be landed; it only gets mark 1.
  const PlannedJump planned = JumpAsPlanned(0, {10, 15, 10, true});
  ASSERT_TRUE(planned.early);
  EXPECT_EQ(state.fallen, 0);
  EXPECT_EQ(Mark(1, kPlayer, 1), 1);
  const auto tones = pc::test::Tones();
  // The beep is looked for among all the tones, so other sounds during the jump do not matter.
  EXPECT_NE(std::find(tones.begin(), tones.end(), "tone 2000 Hz 15 ms"), tones.end());
}

TEST_F(SyntheticHillJump, AnEarlyTakeoffIsSilentWithoutTheBeepSetting) {
  shell::game.earlyBeepOn = 0;
  JumpAsPlanned(0, {10, 15, 10, true});
  EXPECT_EQ(Mark(1, kPlayer, 1), 1);
  EXPECT_TRUE(pc::test::Tones().empty());
}

TEST_F(SyntheticHillJump, NoLandingKeyIsNoValidLanding) {
  const PlannedJump planned = Planned(0, kGoodPlan);
  // Only the planned take-off is typed. Without a landing key the jump counts as fallen, yet its
  // distance is still measured.
  Jump(" <wait " + std::to_string(planned.keys.front().frame) + "><up>x");
  EXPECT_EQ(state.landingPressed, 0);
  EXPECT_EQ(state.fallen, 1);
  EXPECT_EQ(Mark(1, kPlayer, 1), 2);
  EXPECT_GT(state.jumpDistance, 0);
}

TEST_F(SyntheticHillJump, AFallFarBeyondTheKPointIsCertainAndMarked) {
  const PlannedJump planned = JumpAsPlanned(6, {6, 6, 3, true});
  // The posture would stand the landing, so the fall can only come from the risk, which is at its
  // certain level.
  ASSERT_TRUE(planned.postureHolds);
  ASSERT_GE(planned.fallRisk, 999);
  EXPECT_EQ(state.fallen, 1);
  EXPECT_GE(state.fallRisk, 999);
  // Cup events count from 1 and hills from 0, so hill 6 is event 7.
  EXPECT_EQ(Mark(7, kPlayer, 1), 3);
  EXPECT_LE(state.judgeMark[1], 100);
}

TEST_F(SyntheticHillJump, ALongerJumpThanTheRecordReplacesIt) {
  // A record of 50 is low enough for the good plan to beat; mark 5 then takes the place of the 0
  // that the same jump gets otherwise.
  shell::game.recordDist[0] = 50;
  shell::game.recordHolder[0] = "Old Timer";
  JumpAsPlanned(0, kGoodPlan);
  ASSERT_EQ(state.fallen, 0);
  EXPECT_EQ(shell::game.recordDist[0], state.jumpDistance);
  EXPECT_EQ(shell::game.recordHolder[0], "Hobrik");
  EXPECT_EQ(Mark(1, kPlayer, 1), 5);
}

TEST_F(SyntheticHillJump, FreePracticeSetsNoRecordAndAddsNoPoints) {
  shell::game.recordDist[0] = 50;
  const PlannedJump planned = Planned(0, kGoodPlan);
  // These settings replace those of the cup jump made by Planned. The practice best is still kept,
  // but neither the record nor the points of player 0 in slot 51 may change.
  competition::state.practiceMode = 1;
  competition::state.eventNumber = 0;
  competition::state.roundNumber = 3;
  pc::test::SetKeyScript(jump_test::KeyScript(planned, kStartToFirstFrame) + "x");
  jump::PerformJump(0);
  ASSERT_EQ(state.fallen, 0);
  EXPECT_EQ(shell::game.recordDist[0], 50);
  EXPECT_EQ(competition::state.practiceBest, state.jumpPoints);
  EXPECT_EQ(competition::state.eventPoints[51], 0);
  EXPECT_EQ(Mark(0, 0, 2), 0);
}

TEST_F(SyntheticHillJump, ATestJumpStoresNoPointsButCanSetTheRecord) {
  shell::game.recordDist[0] = 50;
  const PlannedJump planned = Planned(0, kGoodPlan);
  // Round -1 makes it a test jump: no points are added, but the hill record is open to it.
  competition::state.roundNumber = -1;
  Jump(jump_test::KeyScript(planned, kStartToFirstFrame) + "x");
  ASSERT_EQ(state.fallen, 0);
  EXPECT_EQ(competition::state.eventPoints[50], 0);
  EXPECT_EQ(shell::game.recordDist[0], state.jumpDistance);
}

TEST_F(SyntheticHillJump, ATeamJumpGoesToTheTeamAndTheSeasonRecord) {
  const PlannedJump planned = Planned(0, kGoodPlan);
  competition::state.teamMode = 1;
  competition::state.teamMember = 3;
  competition::state.roundNumber = 2;
  competition::state.eventNumber = 4;
  // Starting from 1000 shows that the points are added to the team's total, not written over it.
  // Slot 48, where player 3 would have his own points, must stay 0.
  competition::state.eventPoints[15] = 1000;
  pc::test::SetKeyScript(jump_test::KeyScript(planned, kStartToFirstFrame) + "x");
  jump::PerformJump(3);
  EXPECT_EQ(competition::state.eventPoints[15], 1000 + state.jumpPoints);
  EXPECT_EQ(competition::state.eventStat[3][4][3], state.jumpPoints);
  EXPECT_EQ(competition::state.eventPoints[48], 0);
}

TEST_F(SyntheticHillJump, TheLongerInRunOfHillOneComesWithTheNextJump) {
  Planned(1, {});
  Jump("<f10>");
  EXPECT_NEAR(state.posX, -30 + 0.44, 1e-9);
  // The extension is set during this jump but does not move its start, which is still -30.
  EXPECT_EQ(state.startExtension, 10);
  // The second jump is set up without Planned, which would clear the jump state and the extension
  // of 10 with it; now the run starts at -40.
  session_.UseSyntheticHill(0);
  session_.CupJump(0, 1);
  Jump("<f10>");
  EXPECT_NEAR(state.posX, -40 + kHillZeroStep, 1e-9);
}

TEST_F(SyntheticHillJump, PlusAtTwoHundredFiftyFiveWrapsTheSlowingRateToZero) {
  Planned(0, {});
  shell::game.slowingRate = 255;
  // Three frames into the run, + raises the rate from 255 to 256, which wraps to 0 in eight bits.
  Jump(" <wait 3>+<wait 3><esc>x");
  EXPECT_EQ(shell::game.slowingRate, 0);
  // The run-out delay still comes from the old rate: 255 + 63 = 318, which is 62 in eight bits.
  EXPECT_EQ(state.runoutDelay, static_cast<uint8_t>(255 + 63));
}

// The same jump twice from the same seed: the second only equals the first one's record.
TEST(HillRecord, AnEqualDistanceKeepsTheRecord) {
  int16_t distance = 0;
  for (int run = 0; run < 2; ++run) {
    // A new session for each run sets everything up afresh, so that both jumps come out equal.
    jump_test::JumpSession session;
    session.UseSyntheticHill(0);
    session.ShowHill(0);
    const PlannedJump planned = jump_test::FlyPlan(kGoodPlan);
    state = jump::JumpState{};
    session.CupJump(0, 1);
    // The first run beats 50 and supplies the distance; the second starts with that distance as
    // the record, and since only a longer jump replaces it, the holder stays and no mark is given.
    shell::game.recordDist[0] = run == 0 ? 50 : distance;
    shell::game.recordHolder[0] = "Old Timer";
    pc::test::SetKeyScript(jump_test::KeyScript(planned, kStartToFirstFrame) + "x");
    jump::PerformJump(kPlayer);
    ASSERT_EQ(state.fallen, 0);
    if (run == 0) {
      distance = state.jumpDistance;
      ASSERT_EQ(shell::game.recordDist[0], distance);
      continue;
    }
    EXPECT_EQ(state.jumpDistance, distance);
    EXPECT_EQ(shell::game.recordHolder[0], "Old Timer");
    EXPECT_EQ(Mark(1, kPlayer, 1), 0);
  }
}

}  // namespace
