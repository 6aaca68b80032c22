// SPDX-License-Identifier: GPL-2.0-or-later
// The player model of the jump tests: the game's frame rules driven by a planned player.
#include "support/flight_planner.h"

#include <cmath>
#include <deque>
#include <optional>

#include "jump/flight.h"
#include "jump/hill_setup.h"
#include "jump/landing.h"
#include "jump/perform_jump.h"
#include "jump/screen_geometry.h"
#include "pc/graph.h"
#include "pc/keyboard.h"
#include "state/jump_state.h"

namespace jump_test {

namespace {

namespace keycode = pc::keycode;
using jump::state;

// Bounds the loop in FlyPlan: a jump that has not ended by then comes back with `ended` false.
constexpr int kFrameLimit = 6000;
constexpr double kPixelsPerMetre = 3;

// Rows from the foot down to the slope's colour; large when there is none on the screen.
int HeightAboveSlope() {
  const jump::ScreenPoint foot = jump::FootPoint(state);
  // The search starts on the screen, but the height counts from the true foot: a foot at row -10
  // over a slope at row 50 gives 60.
  for (long y = std::max(foot.y, 0L); y < 200; ++y) {
    if (jump::IsGround(pc::graph::GetPixel(static_cast<int>(foot.x), static_cast<int>(y)))) {
      return static_cast<int>(y - foot.y);
    }
  }
  return 1000;
}

// These foretell one arrow key's effect. From 16 the step is 21 / 7 = 3, so Left gives 19 and
// Right 13.
double AfterLeft(double a) { return a + (a + 5) / 7; }
double AfterRight(double a) { return a - (a + 5) / 7; }

class Player {
 public:
  explicit Player(const Plan& plan) : plan_(plan) {}

  // Keys typed at the start of `frame`, when the keyboard buffer is empty.
  void Decide(int frame) {
    // An arrow key is two characters read over two frames, so waiting for an empty buffer lets a
    // key take effect before the next is chosen.
    if (!buffer_.empty()) return;
    if (!jump::InFlight(state)) {
      // posX is negative before the edge: with takeoffMetres 5 the key is typed once posX passes
      // -5, and only once.
      if (plan_.takeoffMetres > 0 && !tookOff_ && state.posX > -plan_.takeoffMetres) {
        Type(frame, "<up>", {0, keycode::kScanUp});
        tookOff_ = true;
      }
      return;
    }
    if (landed_) return;
    const double descent = kPixelsPerMetre * (state.posY - lastPosY_);  // pixels a frame
    lastPosY_ = state.posY;
    // With a descent of 2 rows and landingFrames 8, the key is typed when the slope is at most 16
    // rows below the foot.
    if (descent > 0 && HeightAboveSlope() <= descent * plan_.landingFrames) {
      Type(frame, plan_.telemark ? "t" : "r", {static_cast<uint8_t>(plan_.telemark ? 't' : 'r')});
      landed_ = true;
      return;
    }
    const double a = state.bodyAngle, target = plan_.bodyAngle;
    // A key is typed only if it brings the angle nearer the target, which stops hunting around it.
    // For target 15, an angle of 10 goes to about 12.1 and then 14.6; there Left would give 17.4,
    // so no key follows.
    if (a <= 60 && std::abs(AfterLeft(a) - target) < std::abs(a - target)) {
      Type(frame, "<left>", {0, keycode::kScanLeft});
    } else if (a > 0 && std::abs(AfterRight(a) - target) < std::abs(a - target)) {
      Type(frame, "<right>", {0, keycode::kScanRight});
    }
  }

  std::optional<uint8_t> Read() {
    if (buffer_.empty()) return std::nullopt;
    const uint8_t c = buffer_.front();
    buffer_.pop_front();
    return c;
  }

  std::vector<TypedKey> typed;

 private:
  void Type(int frame, const char* name, std::initializer_list<uint8_t> characters) {
    typed.push_back({frame, name});
    buffer_.insert(buffer_.end(), characters);
  }

  Plan plan_;
  std::deque<uint8_t> buffer_;
  bool tookOff_ = false;
  bool landed_ = false;
  double lastPosY_ = 0;
};

}  // namespace

PlannedJump FlyPlan(const Plan& plan) {
  state.startExtension = static_cast<uint8_t>(plan.inRun - 30);
  jump::ResetJumpState();
  jump::SetUpHill();
  Player player(plan);
  PlannedJump result;
  uint8_t rate = 20;
  for (int frame = 1; frame <= kFrameLimit; ++frame) {
    // The decision comes before the motion, and FinishFrameMotion gets the character in the same
    // frame, so the frame recorded with a key is the one that reads its first character.
    player.Decide(frame);
    state.bodyAngleRad = jump::Radians(state.bodyAngle);
    jump::MoveForward(state);
    // DrawGust is called only in flight and only when the plan asks, so other frames draw no gust.
    const jump::Gust gust = plan.gusts && jump::InFlight(state) ? jump::DrawGust() : jump::Gust{};
    const jump::FrameOutcome outcome = jump::FinishFrameMotion(state, gust, player.Read(), rate);
    result.early = result.early || outcome.earlyTakeoff;
    const jump::ScreenPoint foot = jump::FootPoint(state);
    state.probeColour = pc::graph::GetPixel(static_cast<int>(foot.x), static_cast<int>(foot.y));
    result.frames = frame;
    if (jump::FlightEnds(state, 0)) {
      result.ended = true;
      break;
    }
  }
  result.keys = player.typed;
  result.landingPressed = state.landingPressed;
  result.pushSpeed = state.pushSpeed;
  state.jumpDistance = jump::MeasuredDistance(state, 0);
  result.distance = state.jumpDistance;
  jump::MeasureSlope();
  result.postureHolds = jump::PostureHolds(state);
  result.bodyAngle = state.bodyAngle;
  result.slopeAngle = state.slopeAngle;
  long risk = jump::HoldFallRisk(jump::FallRiskTerm(result.distance, state.kValue));
  // The telemark's fivefold risk goes through HoldFallRisk again, since the first hold came before
  // the multiplication.
  if (state.telemark) risk = jump::HoldFallRisk(5 * risk);
  result.fallRisk = risk;
  return result;
}

std::string KeyScript(const PlannedJump& jump, int startToFirstFrame) {
  std::string script = " ";
  // Puts the start key on the loop's frame scale: with startToFirstFrame 3 it sits at frame -2, so
  // a first key at frame 40 gets <wait 42>.
  int previous = 1 - startToFirstFrame;
  for (const TypedKey& key : jump.keys) {
    script += "<wait " + std::to_string(key.frame - previous) + ">" + key.name;
    previous = key.frame;
  }
  return script;
}

}  // namespace jump_test
