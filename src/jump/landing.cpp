// SPDX-License-Identifier: GPL-2.0-or-later
// The landing after the flight: distance, slope, fall risk, the result panel, the outcome with
// its message and mark, and a new hill record.
#include "jump/landing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "gfx/draw.h"
#include "jump/perform_jump.h"
#include "jump/screen_geometry.h"
#include "pc/console.h"
#include "pc/graph.h"
#include "pc/keyboard.h"
#include "pc/runtime.h"
#include "state/competition_state.h"
#include "state/game_state.h"
#include "state/screen_writing.h"

namespace jump {

using shell::WriteAt;
using shell::WriteNumber;

namespace {

// Bounds both the value FallRiskTerm rounds and the running sum in HoldFallRisk, which keeps the
// risk in -32768..32767.
constexpr double kRiskLimit = 32767;

// A panel in the sky colour framed by one line of colour 15 and one of colour 1.
void DrawPanel(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  // Painted from the outside in: each box is one pixel smaller on every side and covers the middle
  // of the one before, leaving one-pixel frames. In the reverse order only colour 15 would remain.
  gfx::FillBox(x1, y1, x2, y2, 15);
  gfx::FillBox(x1 + 1, y1 + 1, x2 - 1, y2 - 1, 1);
  gfx::FillBox(x1 + 2, y1 + 2, x2 - 2, y2 - 2, 0);
}

void WriteRisk() {
  WriteTenths(state.fallRisk);
  pc::console::Write("%");
}

void ShowRiskBeforeTelemark() {
  pc::console::CursorTo(1, 21);
  WriteRisk();
}

void ShowRiskAfterTelemark() {
  // Carries on from where ShowRiskBeforeTelemark left the cursor, so nothing may write or move the
  // cursor between the two.
  pc::console::Write(",");
  WriteRisk();
  pc::console::CursorTo(1, 22);
  WriteNumber(shell::RoundHalfAway(100 * state.pushSpeed));
  pc::console::Write("  ");
  pc::console::CursorTo(1, 25);
  pc::console::TextColour(15);
  pc::console::Write("K.riski: ");
  WriteRisk();
}

void AddFallRisk() {
  const long term = FallRiskTerm(state.jumpDistance, state.kValue);
  state.fallRisk = HoldFallRisk(static_cast<long>(state.fallRisk) + term);
  if (diagnosticsOn) ShowRiskBeforeTelemark();
  // A telemark multiplies the risk by five: 86 becomes 430, or 43.0%. The product is held again
  // because it can leave the range even when the sum did not, as 7000 times 5 does.
  if (state.telemark) state.fallRisk = HoldFallRisk(5L * state.fallRisk);
  if (diagnosticsOn) ShowRiskAfterTelemark();
}

bool LandingHolds() {
  // The random number is drawn last, and only when the key and the posture already allow a
  // landing. Moving it forward would use up a number in other jumps too and shift the draws
  // JudgeJump makes next. With a risk of 86, draws of 87 and above hold.
  return state.landingPressed && PostureHolds(state) && state.fallRisk < pc::runtime::Random(1000);
}

void ShowLength() {
  pc::console::CursorTo(28, 5);
  pc::console::Write("Length: ");
  WriteNumber(state.jumpDistance);
  pc::console::LineEnd();
  // FailLanding writes its first message at the cursor without placing it, so it relies on this
  // position.
  pc::console::CursorTo(1, 20);
}

void SetHillRecord(uint8_t jumperNo) {
  auto& game = shell::game;
  const int hill = competition::state.currentHill;
  const std::string& name = game.roster[shell::PlayerSlot(jumperNo)];
  DrawPanel(70, 95, 315, 130);
  pc::console::TextColour(15);
  WriteAt(14, 11, " !!! NEW HILLRECORD !!!");
  WriteAt(14, 13, "NEW: ");
  pc::console::Write(name);
  pc::console::Write(": ");
  WriteNumber(state.jumpDistance);
  pc::console::TextColour(7);
  WriteAt(14, 15, "OLD: ");
  pc::console::Write(game.recordHolder[hill]);
  pc::console::Write(": ");
  WriteNumber(game.recordDist[hill]);
  // The old distance and holder are overwritten only now, after the panel has shown them.
  game.recordDist[hill] = state.jumpDistance;
  game.recordHolder[hill] = name;
  RecordMark(jumperNo, Mark::HillRecord);
  pc::console::TextColour(7);
}

// Free practice never sets a hill record, but a test jump does: the game only ever asked whether
// this was practice, so a test jump's distance stands as a record like any other.
bool BeatsHillRecord() {
  const int hill = competition::state.currentHill;
  // The range test must come before the table is indexed. Equalling the record is not enough; the
  // jump has to be longer.
  return !competition::state.practiceMode && hill >= 0 && hill < shell::kHillCount &&
         state.jumpDistance > shell::game.recordDist[hill];
}

void FailLanding(uint8_t jumperNo) {
  if (shell::game.lastKey == pc::keycode::kEsc) {
    RecordMark(jumperNo, Mark::GaveUp);
    pc::console::Write("I'm going home.");
  } else {
    RecordMark(jumperNo, Mark::NoLanding);
    pc::console::Write("Landing?!?");
  }
  // GiveStyleMarks reads this flag to take 100 off the base mark, and RunOut to brake the slide.
  state.fallen = 1;
  // Here the key and posture were good and only the risk draw failed. The text goes over the
  // message just written, its trailing spaces covering any remainder, and Fall replaces the mark
  // stored above.
  if (state.landingPressed && PostureHolds(state)) {
    WriteAt(1, 20, "And he falls...  ");
    RecordMark(jumperNo, Mark::Fall);
  }
}

}  // namespace

long FallRiskTerm(double distance, double kValue) {
  const double q = distance / kValue;
  double q32 = q;
  // Five squarings give q to the 32nd power. At q = 1 the term is 4 + 2 - 1 = 5; at q = 1.1 the
  // power is about 21.1 and the term about 86.
  for (int i = 0; i < 5; ++i) q32 *= q32;
  return shell::RoundHalfAway(std::min(4 * q32 + 2 * q - 1, kRiskLimit));
}

int32_t HoldFallRisk(long risk) {
  return static_cast<int32_t>(
      std::clamp(risk, -static_cast<long>(kRiskLimit) - 1, static_cast<long>(kRiskLimit)));
}

int16_t MeasuredDistance(const JumpState& s, uint8_t lastKey) {
  if (lastKey == pc::keycode::kEsc) return 0;
  // With a factor of 1, posX 30 and posY 40 give 50 units and so 75 metres.
  const double metres = std::sqrt(s.posX * s.posX + s.posY * s.posY) * 1.5 * s.distanceFactor;
  return static_cast<int16_t>(std::min(shell::RoundHalfAway(metres), 32767L));
}

// Amounts to bodyAngle + slopeAngle > 45: on a slope of 35 the body needs more than 10, and
// exactly 10 fails. MeasureSlope must have run first, as the slope is 0 from the reset.
bool PostureHolds(const JumpState& s) { return 315 + s.bodyAngle > 360 - s.slopeAngle; }

// The order matters: the risk needs the distance, and LandingHolds needs both the slope and the
// risk. The outcome is settled before any message is written, and FailLanding needs ShowLength's
// final cursor position.
void Land(uint8_t jumperNo) {
  state.jumpDistance = MeasuredDistance(state, shell::game.lastKey);
  MeasureSlope();
  AddFallRisk();
  pc::console::TextColour(7);
  DrawPanel(70, 6, 315, 62);
  const bool holds = LandingHolds();
  ShowLength();
  if (!holds) {
    FailLanding(jumperNo);
    return;
  }
  if (BeatsHillRecord()) SetHillRecord(jumperNo);
  pc::console::CursorTo(1, 22);
}

}  // namespace jump
