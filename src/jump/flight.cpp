// SPDX-License-Identifier: GPL-2.0-or-later
// The frame loop of the in-run and the flight: pacing, the jumper's motion, one key per frame,
// the figure redrawn in place and the colour under the foot, which ends the flight on the slope.
#include "jump/flight.h"

#include <numbers>

#include "gfx/draw.h"
#include "gfx/jumper.h"
#include "jump/perform_jump.h"
#include "jump/screen_geometry.h"
#include "pc/console.h"
#include "pc/graph.h"
#include "pc/keyboard.h"
#include "pc/real_math.h"
#include "pc/runtime.h"
#include "pc/vga.h"
#include "state/competition_state.h"
#include "state/game_state.h"
#include "state/screen_writing.h"

namespace jump {

using shell::WriteAt;
using shell::WriteNumber;

namespace {

constexpr double kFrameTime = 0.01;     // game seconds per frame, whatever the frame rate
constexpr double kTakeoffWindow = -15;  // the take-off key counts only this close to the edge
constexpr double kEarlyPush = 13;
constexpr double kMaxSteeredAngle = 60;
constexpr uint8_t kTrailColour = 12;

uint8_t FramePose(const JumpState& s) {
  return !InFlight(s) && shell::game.animationOn ? gfx::kCrouchPose : gfx::kFlightPose;
}

void WriteFlightDiagnostics() {
  pc::console::CursorTo(1, 23);
  WriteNumber(shell::RoundHalfAway(100 * state.gravityFactor));
  pc::console::Write(" ");
  WriteNumber(shell::RoundHalfAway(100 * state.bodyAngle));
  pc::console::Write("  ");
}

void ShowSlowingRate(KeyEffect effect) {
  WriteAt(1, 17, "S-rate: ");
  WriteNumber(shell::game.slowingRate);
  if (effect == KeyEffect::RateLowered) pc::console::Write(" ");
}

std::optional<uint8_t> ReadFlightKey() {
  if (!pc::keyboard::KeyPending()) return std::nullopt;
  shell::game.lastKey = pc::keyboard::ReadKey();
  return shell::game.lastKey;
}

void ActOnKeyEffect(KeyEffect effect) {
  if (effect == KeyEffect::Quit) {
    competition::state.quitCompetition = 1;
    shell::game.lastKey = pc::keycode::kEsc;
  } else if (effect != KeyEffect::None) {
    ShowSlowingRate(effect);
  }
}

void PunishEarlyTakeoff(uint8_t jumperNo) {
  if (shell::game.earlyBeepOn) shell::ShortBeep();
  RecordMark(jumperNo, Mark::EarlyTakeoff);
}

// A dot one pixel up and left of the foot, kept on the visible screen.
void LeaveTrail(const ScreenPoint& foot) {
  const long x = foot.x - 1, y = foot.y - 1;
  if (x >= 0 && x < pc::vga::kScreenWidth && y > 0 && y < pc::vga::kScreenHeight) {
    gfx::PlotPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), kTrailColour);
  }
}

void RunFrame(uint8_t jumperNo) {
  state.bodyAngleRad = Radians(state.bodyAngle);
  PaceFrame(shell::game.slowingRate);
  gfx::DrawJumper(false, FramePose(state));
  MoveForward(state);
  if (diagnosticsOn) WriteFlightDiagnostics();
  const Gust gust = InFlight(state) ? DrawGust() : Gust{};
  const std::optional<uint8_t> key = ReadFlightKey();
  const FrameOutcome outcome = FinishFrameMotion(state, gust, key, shell::game.slowingRate);
  ActOnKeyEffect(outcome.keyEffect);
  if (outcome.earlyTakeoff) PunishEarlyTakeoff(jumperNo);
  gfx::WaitRetrace();
  gfx::DrawJumper(true, FramePose(state));
  const ScreenPoint foot = FootPoint(state);
  if (shell::game.trailOn) LeaveTrail(foot);
  state.probeColour = pc::graph::GetPixel(static_cast<int>(foot.x), static_cast<int>(foot.y));
}

}  // namespace

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

void MoveForward(JumpState& s) {
  s.posX += kFrameTime * s.speed * (1 - pc::runtime::Sin(s.bodyAngleRad));
  if (InFlight(s)) s.gravityFactor -= pc::runtime::Sin(3 * s.bodyAngleRad) / 800;
}

Gust DrawGust() {
  Gust gust;
  if (pc::runtime::Random(1000) >= 10) return gust;
  gust.blows = true;
  gust.angleChange = static_cast<int>(pc::runtime::Random(9)) - 4;
  gust.gravityDraw = pc::runtime::Random(10);
  return gust;
}

void VerticalStep(JumpState& s, const Gust& gust) {
  if (!InFlight(s)) {
    s.posY -= kFrameTime * s.pushSpeed;
    return;
  }
  s.flightTime += kFrameTime;
  // A gust is nobody's fault, yet judge 1 takes half a point off for it, and that mark is the
  // base the other four judges start from: a windy flight scores less, as it always has.
  if (gust.blows) {
    s.judgeMark[1] -= 5;
    s.bodyAngle += gust.angleChange;
    s.gravityFactor -= gust.gravityDraw / 150.0;
  }
  const double t = s.flightTime;
  s.posY += 0.981 * t * t * s.gravityFactor - kFrameTime * s.pushSpeed -
            0.11772 * t * t * pc::runtime::Sin(s.bodyAngleRad);
}

// One code a frame: an arrow or F10 arrives as a 0, which matches nothing here, and its scan
// code in the next frame. The keyboard gives plain H, K, M and D those very codes, so they take
// off, steer and abandon the competition as Up, Left, Right and F10 do. The game has always
// read its keys so, and players who jump with the letters keep them.
KeyEffect ApplyFlightKey(JumpState& s, uint8_t key, uint8_t& slowingRate) {
  switch (key) {
    case pc::keycode::kScanUp:
      if (s.posX > kTakeoffWindow && !s.takeoffPressed) s.takeoffPressed = 1;
      return KeyEffect::None;
    case 'T':
    case 't':
    case 'R':
    case 'r':
      if (InFlight(s)) {
        s.landingPressed = 1;
        s.telemark = (key == 'T' || key == 't') ? 1 : 0;
      }
      return KeyEffect::None;
    case pc::keycode::kScanLeft:
      if (s.bodyAngle <= kMaxSteeredAngle) s.bodyAngle += (s.bodyAngle + 5) / 7;
      return KeyEffect::None;
    case pc::keycode::kScanRight:
      if (s.bodyAngle > 0) s.bodyAngle -= (s.bodyAngle + 5) / 7;
      return KeyEffect::None;
    case '+':
      ++slowingRate;  // one byte, as it always was: + at 255 wraps to 0 (and - stops at 0)
      return KeyEffect::RateRaised;
    case '-':
      if (slowingRate == 0) return KeyEffect::None;
      --slowingRate;
      return KeyEffect::RateLowered;
    case pc::keycode::kScanF10: return KeyEffect::Quit;
    default: return KeyEffect::None;
  }
}

void ApplyFlatPosturePenalty(JumpState& s) {
  if (s.bodyAngle < 5 && InFlight(s)) {
    s.gravityFactor += 0.0075 - (s.bodyAngle - 5) / 1000;
    s.speed -= 0.015;
  }
}

bool ApplyTakeOff(JumpState& s) {
  if (!s.takeoffPressed) return false;
  if (s.posX <= 0) {
    s.speed += 0.5;
    s.pushSpeed += 0.8;
    s.bodyAngle += 1.5;
  }
  if (!(s.pushSpeed > kEarlyPush && s.posX < 0)) return false;
  if (s.speed > 10) s.speed -= 6.5;
  if (s.pushSpeed > 1) s.pushSpeed -= 7.5;
  s.bodyAngle = 20;
  return true;
}

void ApplyLandingPosture(JumpState& s) {
  if (!s.landingPressed || s.bodyAngle >= kMaxSteeredAngle) return;
  s.bodyAngle += s.telemark ? 3 : 5;
  if (s.gravityFactor < 1) s.gravityFactor += 0.01;
}

void FixPostureAtEdge(JumpState& s) {
  if (!InFlight(s) || !s.firstFlightFrame) return;
  s.bodyAngle = s.takeoffPressed ? 20 : 35;
  s.firstFlightFrame = 0;
}

bool FlightEnds(const JumpState& s, uint8_t lastKey) {
  return lastKey == pc::keycode::kEsc || HipPoint(s).y > pc::vga::kScreenHeight ||
         IsGround(s.probeColour);
}

FrameOutcome FinishFrameMotion(JumpState& s, const Gust& gust, std::optional<uint8_t> key,
                               uint8_t& slowingRate) {
  FrameOutcome outcome;
  VerticalStep(s, gust);
  if (key) outcome.keyEffect = ApplyFlightKey(s, *key, slowingRate);
  ApplyFlatPosturePenalty(s);
  outcome.earlyTakeoff = ApplyTakeOff(s);
  ApplyLandingPosture(s);
  FixPostureAtEdge(s);
  return outcome;
}

void RunFrameLoop(uint8_t jumperNo) {
  do {
    RunFrame(jumperNo);
  } while (!FlightEnds(state, shell::game.lastKey));
}

}  // namespace jump
