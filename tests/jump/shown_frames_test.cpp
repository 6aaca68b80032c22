// SPDX-License-Identifier: GPL-2.0-or-later
// The frames the display shows during a jump: whatever the take-off, the beep setting and the
// slowing rate, every frame of the flight shows the jumper, and the calibrated rate shows one
// new frame of the loop at every retrace.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "gfx/graphics_mode.h"
#include "gfx/jumper.h"
#include "jump/flight.h"
#include "jump/judging.h"
#include "jump/landing.h"
#include "jump/perform_jump.h"
#include "jump/run_out.h"
#include "pc/key_codes.h"
#include "pc/vga.h"
#include "state/game_state.h"
#include "state/jump_state.h"
#include "support/jump_session.h"
#include "testing/test_hooks.h"

namespace {

using jump::state;

// True when drawing the figure again, as the loop last drew it, would change no pixel: the
// whole figure is on the screen being shown.
bool FigureShown(uint8_t pose) {
  uint8_t* frame = pc::vga::FrameBuffer();
  std::vector<uint8_t> shown(frame, frame + pc::vga::kFrameBufferSize);
  gfx::DrawJumper(true, pose);
  const bool unchanged = std::equal(shown.begin(), shown.begin() + pc::vga::kVisibleBytes, frame);
  std::copy(shown.begin(), shown.end(), frame);
  return unchanged;
}

enum class TakeOff { EarlyWithBeep, EarlyWithoutBeep, OnTime, Late, Never };

struct Case {
  TakeOff takeOff;
  uint8_t slowingRate;
};

std::string TakeOffName(const testing::TestParamInfo<TakeOff>& info) {
  static const char* const kNames[] = {"EarlyWithBeep", "EarlyWithoutBeep", "OnTime", "Late",
                                       "Never"};
  return kNames[static_cast<int>(info.param)];
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
  return TakeOffName({info.param.takeOff, info.index}) + "AtRate" +
         std::to_string(info.param.slowingRate);
}

// Where the player presses Up, in metres from the edge (the key counts from 15 m before it;
// pressed 12 m before, the push passes its limit before the edge).
double UpAt(TakeOff takeOff) {
  switch (takeOff) {
    case TakeOff::EarlyWithBeep:
    case TakeOff::EarlyWithoutBeep: return -12;
    case TakeOff::OnTime: return -5;
    case TakeOff::Late: return 3;
    case TakeOff::Never: break;
  }
  return 1e9;
}

struct ShownFrame {
  bool flight;
  bool figure;
  double flightTime;
  double posX;
};

// One jump on Helsinki's picture, Up pressed where the take-off says, every frame the display
// showed kept with whether it held the figure as the loop (or the run-out) last drew it.
// A key the player types once the jumper has come this far (metres from the edge).
struct KeyAt {
  double posX;
  uint16_t key;
};

class JumpFrames {
 public:
  JumpFrames(TakeOff takeOff, uint8_t slowingRate, std::vector<KeyAt> keys = {},
             bool realTime = false)
      : keys_(std::move(keys)) {
    if (realTime) pc::test::FollowWallClock();
    shell::game.slowingRate = slowingRate;
    shell::game.earlyBeepOn = takeOff == TakeOff::EarlyWithBeep ? 1 : 0;
    shell::game.trailOn = 1;
    shell::game.animationOn = 0;  // the flight pose on the in-run as well
    gfx::EnterGraphics();
    jump::ResetJumpState();
    session_.ShowHill(0);
    keys_.insert(keys_.begin(), {UpAt(takeOff), pc::bufferword::kUp});
    pc::test::PlayAlong([this](pc::KeyBuffer& buffer) {
      if (typed_ < keys_.size() && state.posX >= keys_[typed_].posX)
        buffer.Type(keys_[typed_++].key);
      if (also_) also_(buffer);
    });
  }
  ~JumpFrames() {
    pc::test::WatchShownFrames(nullptr);
    pc::test::PlayAlong(nullptr);
    gfx::LeaveGraphics();
  }

  // Called at each keyboard poll of the loop, after the keys.
  void AtEachPoll(std::function<void(pc::KeyBuffer&)> also) { also_ = std::move(also); }
  // The frame loop of the in-run and the flight.
  std::vector<ShownFrame> Fly() {
    return Watching(gfx::kFlightPose, [] { jump::RunFrameLoop(0); });
  }
  // The landing and the judging unwatched, then the run-out.
  std::vector<ShownFrame> RunOut() {
    jump::Land(0);
    jump::JudgeJump();
    gfx::DrawJumper(false, gfx::kFlightPose);
    return Watching(gfx::kRunOutPose, [] { jump::RunOut(); });
  }

 private:
  template <typename Phase>
  std::vector<ShownFrame> Watching(uint8_t pose, Phase phase) {
    std::vector<ShownFrame> frames;
    pc::test::WatchShownFrames([&](const pc::DisplayState& display) {
      if (display.graphicsMode)
        frames.push_back({jump::InFlight(state), FigureShown(pose), state.flightTime, state.posX});
    });
    phase();
    pc::test::WatchShownFrames(nullptr);
    return frames;
  }

  jump_test::JumpSession session_;
  std::vector<KeyAt> keys_;
  size_t typed_ = 0;
  std::function<void(pc::KeyBuffer&)> also_;
};

int Count(const std::vector<ShownFrame>& frames, bool ShownFrame::*flag, bool value = true) {
  return static_cast<int>(std::count_if(frames.begin(), frames.end(),
                                        [&](const ShownFrame& f) { return f.*flag == value; }));
}

void ExpectTheJumperInEveryFrameOfTheFlight(const std::vector<ShownFrame>& frames) {
  ASSERT_GE(Count(frames, &ShownFrame::flight), 30);
  for (size_t i = 0; i < frames.size(); ++i)
    EXPECT_TRUE(frames[i].figure || !frames[i].flight)
        << "shown frame " << i << " of " << frames.size();
}

class ShownFrames : public testing::TestWithParam<Case> {};

TEST_P(ShownFrames, EveryFrameOfTheFlightShowsTheJumper) {
  const Case c = GetParam();
  JumpFrames jump(c.takeOff, c.slowingRate);
  const std::vector<ShownFrame> frames = jump.Fly();
  // The early take-off beeps when the setting asks for it (again if the push passes its limit
  // a second time before the edge).
  const size_t beeps = pc::test::Tones().size();
  if (c.takeOff == TakeOff::EarlyWithBeep)
    EXPECT_GE(beeps, 1u);
  else
    EXPECT_EQ(beeps, 0u);
  // Below the calibrated rate the loop runs several frames per retrace; a flight still lasts
  // several retraces.
  ASSERT_GE(Count(frames, &ShownFrame::flight), c.slowingRate < 20 ? 3 : 30);
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_TRUE(frames[i].figure || !frames[i].flight)
        << "shown frame " << i << " of " << frames.size() << " lacks the jumper, flight time "
        << frames[i].flightTime;
  }
  // Only the take-off beep, sounding between the erase and the draw, may show the in-run
  // without the jumper (a retrace or two of its 15 ms).
  EXPECT_LE(Count(frames, &ShownFrame::figure, false), 2 * static_cast<int>(beeps));
}

TEST_P(ShownFrames, EveryFrameOfTheRunOutShowsTheJumper) {
  const Case c = GetParam();
  JumpFrames jump(c.takeOff, c.slowingRate);
  jump.Fly();
  const double landedAt = state.posX;
  const std::vector<ShownFrame> frames = jump.RunOut();
  // The jump erases the flight's figure before the run-out's first pause, and the run-out
  // draws its own after it: until the jumper first slides, the screen shows none, as it always has.
  int sliding = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].posX == landedAt) continue;
    ++sliding;
    EXPECT_TRUE(frames[i].figure) << "shown frame " << i << " of " << frames.size()
                                  << " of the run-out";
  }
  EXPECT_GE(sliding, 3);
}

constexpr TakeOff kTakeOffs[] = {TakeOff::EarlyWithBeep, TakeOff::EarlyWithoutBeep, TakeOff::OnTime,
                                 TakeOff::Late, TakeOff::Never};
// 20 is the rate the calibration gives on any machine of today; 161 puts the same number of
// status reads into a retrace interval (modulo 282); 21 and 7 run past it and short of it.
constexpr uint8_t kRates[] = {1, 7, 20, 21, 161, 255};

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (TakeOff t : kTakeOffs)
    for (uint8_t r : kRates) cases.push_back({t, r});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(TakeOffsAndRates, ShownFrames, testing::ValuesIn(AllCases()), CaseName);

// + and - in the air change the number of polls per frame, and with it where the frame's reads
// fall in the retrace from then on.
struct RateChange {
  uint8_t slowingRate;
  char key;
};

class RateChangedInFlight : public testing::TestWithParam<RateChange> {};

TEST_P(RateChangedInFlight, EveryFrameAfterItShowsTheJumper) {
  const RateChange change = GetParam();
  JumpFrames jump(TakeOff::EarlyWithBeep, change.slowingRate,
                  {{4, static_cast<uint16_t>(change.key)}});
  const std::vector<ShownFrame> frames = jump.Fly();
  EXPECT_EQ(shell::game.slowingRate,
            change.key == '+' ? change.slowingRate + 1 : change.slowingRate - 1);
  ExpectTheJumperInEveryFrameOfTheFlight(frames);
}

INSTANTIATE_TEST_SUITE_P(PlusAndMinus, RateChangedInFlight,
                         testing::Values(RateChange{20, '+'}, RateChange{20, '-'},
                                         RateChange{21, '-'}, RateChange{160, '+'},
                                         RateChange{254, '+'}),
                         [](const testing::TestParamInfo<RateChange>& info) {
                           return std::string(info.param.key == '+' ? "Plus" : "Minus") + "AtRate" +
                                  std::to_string(info.param.slowingRate);
                         });

// The Pause key in the air, between the erase and the draw (the frame's keyboard poll): the PC
// stands still until the next key, and goes on where it was.
TEST(HeldInFlight, APauseLeavesEveryFrameShowingTheJumper) {
  JumpFrames jump(TakeOff::EarlyWithBeep, 20);
  pc::test::SetKeyScript("x");  // the key that ends the pause
  bool paused = false;
  jump.AtEachPoll([&](pc::KeyBuffer& keys) {
    if (paused || state.posX < 10) return;
    paused = true;
    keys.Pause();
  });
  const std::vector<ShownFrame> frames = jump.Fly();
  ASSERT_TRUE(paused);
  ExpectTheJumperInEveryFrameOfTheFlight(frames);
}

// On the wall clock the machine stalls for 80 ms in the air, between the erase and the draw:
// the clock then jumps forward to catch up, and the frames from there on show the jumper.
TEST(HeldInFlight, AStallOnTheWallClockLeavesEveryFrameShowingTheJumper) {
  JumpFrames jump(TakeOff::EarlyWithBeep, 20, {}, true);
  bool stalled = false;
  jump.AtEachPoll([&](pc::KeyBuffer&) {
    if (stalled || state.posX < 10) return;
    stalled = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
  });
  const std::vector<ShownFrame> frames = jump.Fly();
  ASSERT_TRUE(stalled);
  ExpectTheJumperInEveryFrameOfTheFlight(frames);
}

class CalibratedPace : public testing::TestWithParam<TakeOff> {};

// At the calibrated rate every retrace shows the next frame of the loop, the take-off beep's
// frame aside: no frame is skipped and none is shown twice.
TEST_P(CalibratedPace, EachRetraceOfTheFlightShowsTheNextFrame) {
  JumpFrames jump(GetParam(), 20);
  std::vector<double> times;
  for (const ShownFrame& f : jump.Fly())
    if (f.flight) times.push_back(f.flightTime);
  ASSERT_GE(times.size(), 30u);
  for (size_t i = 1; i < times.size(); ++i)
    EXPECT_NEAR(times[i] - times[i - 1], 0.01, 1e-9) << "shown frame " << i << " of the flight";
}

INSTANTIATE_TEST_SUITE_P(TakeOffs, CalibratedPace, testing::ValuesIn(kTakeOffs), TakeOffName);

}  // namespace
