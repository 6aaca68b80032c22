// SPDX-License-Identifier: GPL-2.0-or-later
// The start-up speed calibration: the command-line options, a timed loop of the jump's kind of
// work on the graphics screen, and the slowing rate chosen from how long it took.
#include "gfx/calibration.h"

#include <cmath>
#include <string>

#include "gfx/draw.h"
#include "gfx/graphics_mode.h"
#include "gfx/jumper.h"
#include "gfx/speed_table.h"
#include "pc/console.h"
#include "pc/graph.h"
#include "pc/keyboard.h"
#include "pc/runtime.h"
#include "state/game_state.h"
#include "state/jump_state.h"
#include "state/screen_writing.h"

namespace gfx {

namespace {

namespace console = pc::console;
namespace runtime = pc::runtime;

constexpr uint8_t kUncalibrated = 255;
constexpr int kTimedRounds = 200;

// The clock readings of the last timing, for the report line.
SpeedTiming lastTiming{0, 0, 0};

// Results of the timed arithmetic go here so that the work is really done.
volatile double discarded = 0;
volatile double twentyNineDegrees = 0.5061454830783987;

void TimedArithmetic() {
  double s = std::sin(twentyNineDegrees);
  discarded = std::round(s);
  discarded = std::round(s * 0.13445) * 2 + 100;
}

void TimedRound(int i) {
  PolarLine(160, 100, 10, static_cast<int16_t>(i), 1, static_cast<uint8_t>(i));
  TimedArithmetic();
  for (int pass = 0; pass < 2; ++pass) {
    DrawJumper(true, kFlightPose);
    DrawJumper(false, kFlightPose);
  }
  discarded = pc::graph::GetPixel(160, i);
  if (pc::keyboard::KeyPending()) shell::game.lastKey = pc::keyboard::ReadKey();
}

// The option letter lives in lastKey and stays in force until the next "-" argument.
bool ReadOptions() {
  bool force = false;
  uint8_t& option = shell::game.lastKey;
  for (int i = 1; i <= runtime::ParamCount(); ++i) {
    std::string argument = runtime::ParamStr(i);
    if (!argument.empty() && argument[0] == '-') {
      option = argument.size() > 1 ? static_cast<uint8_t>(argument[1]) : 0;
    }
    if (option == 'x' || option == 'X') jump::diagnosticsOn = true;
    if (option == 'l' || option == 'L') force = true;
  }
  return force;
}

}  // namespace

uint8_t TimeDrawingLoop() {
  EnterGraphics();
  uint16_t start = runtime::GetTime().hundredths;
  for (int i = 1; i <= kTimedRounds; ++i) TimedRound(i);
  uint16_t end = runtime::GetTime().hundredths;
  LeaveGraphics();
  lastTiming = TimingOf(start, end);
  return lastTiming.elapsed;
}

void CalibrateSpeed() {
  console::LineEnd();
  shell::WriteLine("Wait a sec...");
  bool force = ReadOptions();
  long elapsed = runtime::ParamCount() + 1;
  lastTiming = {0, 0, 0};
  if (shell::game.slowingRate == kUncalibrated || force) {
    uint8_t measured = TimeDrawingLoop();
    shell::game.slowingRate = SlowingRateFor(measured);
    elapsed = measured;
  }
  shell::WriteLine("Waitstate: " + std::to_string(shell::game.slowingRate));
  shell::WriteLine("Aika: " + std::to_string(elapsed));
  shell::WriteLine(std::to_string(lastTiming.start) + " " + std::to_string(lastTiming.end));
  if (jump::diagnosticsOn) console::ReadLine();
}

}  // namespace gfx
