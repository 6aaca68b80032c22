// SPDX-License-Identifier: GPL-2.0-or-later
// The run-out loop: paced a quarter slower than the flight, the figure erased, moved, settled
// onto the slope and redrawn each frame until it stops, leaves the screen or a key ends it.
#include "jump/run_out.h"

#include "gfx/draw.h"
#include "gfx/jumper.h"
#include "jump/perform_jump.h"
#include "jump/screen_geometry.h"
#include "pc/graph.h"
#include "pc/keyboard.h"
#include "pc/vga.h"
#include "state/competition_state.h"
#include "state/game_state.h"

namespace jump {

namespace {

constexpr double kFrameTime = 0.01;
constexpr double kSettleStep = 0.01;
constexpr long kLastHipColumn = 325;

bool OnScreen(const ScreenPoint& p) {
  return p.x >= 0 && p.x < pc::vga::kScreenWidth && p.y >= 0 && p.y < pc::vga::kScreenHeight;
}

// F10's code counts without the 0 before it, so a plain D abandons the competition here too:
// the keyboard gives both the same code.
void ReadRunOutKey() {
  auto& game = shell::game;
  if (!pc::keyboard::KeyPending()) return;
  game.lastKey = pc::keyboard::ReadKey();
  if (game.lastKey == pc::keycode::kScanF10) {
    competition::state.quitCompetition = 1;
    game.lastKey = pc::keycode::kEnter;
  }
}

bool RunOutEnds(bool atRest) {
  const uint8_t key = shell::game.lastKey;
  return key == pc::keycode::kEsc || key == pc::keycode::kEnter ||
         HipPoint(state).x > kLastHipColumn || atRest;
}

}  // namespace

void SlideForward(JumpState& s) {
  s.posX += kFrameTime * s.speed;
  s.flightTime += kFrameTime;
}

void SlowFallenSlide(JumpState& s, int frame) {
  s.posX -= kFrameTime * s.speed * frame / 80;
  TipOntoSlope(s);
}

void TipOntoSlope(JumpState& s) {
  if (-s.bodyAngle < s.slopeAngle) s.bodyAngle -= 4;
}

bool FallenSlideAtRest(const JumpState& s, int framesDone) {
  return s.fallen && kFrameTime * s.speed < kFrameTime * s.speed * framesDone / 80;
}

bool SettleOnGround(JumpState& s) {
  for (;;) {
    const ScreenPoint foot = FootPoint(s);
    if (!OnScreen(foot)) return false;
    s.probeColour = pc::graph::GetPixel(static_cast<int>(foot.x), static_cast<int>(foot.y));
    s.posY += kSettleStep;
    if (IsGround(s.probeColour)) return true;
  }
}

void RunOut() {
  state.firstFlightFrame = 0;  // serves as the stop flag here
  int k = 0;
  for (;;) {
    PaceFrame(state.runoutDelay);
    gfx::DrawJumper(false, gfx::kRunOutPose);
    SlideForward(state);
    if (!SettleOnGround(state)) return;
    MeasureSlope();
    if (state.fallen) SlowFallenSlide(state, k);
    gfx::DrawJumper(true, gfx::kRunOutPose);
    gfx::WaitRetrace();
    ++k;
    if (FallenSlideAtRest(state, k)) state.firstFlightFrame = 1;
    ReadRunOutKey();
    if (RunOutEnds(state.firstFlightFrame)) return;
  }
}

}  // namespace jump
