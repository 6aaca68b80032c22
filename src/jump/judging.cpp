// SPDX-License-Identifier: GPL-2.0-or-later
// Judging after the landing: the style marks drawn around the base mark, the jump points and
// their display in the result panel.
#include "jump/judging.h"

#include <algorithm>

#include "jump/perform_jump.h"
#include "pc/console.h"
#include "pc/keyboard.h"
#include "pc/runtime.h"
#include "state/competition_state.h"
#include "state/game_state.h"
#include "state/screen_writing.h"

namespace jump {

using shell::WriteAt;

namespace {

// Marks are held in tenths of a point, so 200 is a mark of 20.0.
constexpr int16_t kBestMark = 200;

int16_t Limited(int mark) { return static_cast<int16_t>(std::clamp(mark, 0, int{kBestMark})); }

void ShowMarks(const JumpState& s) {
  for (int i = 1; i <= 5; ++i) {
    pc::console::CursorTo(6 * i + 5, 3);
    WriteTenths(s.judgeMark[i]);
  }
}

void ShowPoints(const JumpState& s) {
  WriteAt(29, 7, "Pts: ");
  WriteTenths(s.jumpPoints);
  pc::console::LineEnd();
}

}  // namespace

// On K 90 the limit is 94.5 m, so a jump of 80 m is 14.5 short and 14.5 / 5 = 2.9 rounds to 3
// deductions. Beyond the limit n turns negative and the maximum makes it 0.
long DistanceDeductions(int distance, int kValue) {
  const long n = shell::RoundHalfAway((kValue + kValue / 20.0 - distance) / 5);
  return std::max(n, 0L);
}

void GiveStyleMarks(JumpState& s, const std::array<int, 4>& draws) {
  // The base starts from the 200 that ResetJumpState put into judgeMark[1]. The end of this
  // function overwrites that entry, so a second call without a reset would deduct from an already
  // lowered mark.
  int base = s.judgeMark[1] - 5 * static_cast<int>(DistanceDeductions(s.jumpDistance, s.kValue));
  if (s.fallen) {
    base -= 100;
  } else if (!s.telemark) {
    base -= 20;
  }
  // The high and low marks are taken from the marks before they are held to 0..20.0, and judge
  // 1's never counts among them: a judge's 20.5 is dropped as the high mark while the screen
  // shows 20.0. The game has always judged so.
  for (int i = 2; i <= 5; ++i) {
    // Draws of 0, 1 and 2 place a judge half a point above the base, on it, or half a point below
    // it.
    const int mark = base - 5 * (draws[i - 2] - 1);
    s.highMark = static_cast<int16_t>(std::max<int>(s.highMark, mark));
    s.lowMark = static_cast<int16_t>(std::min<int>(s.lowMark, mark));
    s.judgeMark[i] = Limited(mark);
  }
  s.judgeMark[1] = Limited(base);
}

long DistancePoints(int distance, int kValue) {
  const int twoK = 2 * kValue;
  // For 100 m on K 120 this is (100 - 80) * 1.5 * 10 = 300, that is 30.0 points in tenths.
  return shell::RoundHalfAway((distance - twoK / 3.0) * (180.0 / kValue) * 10);
}

int16_t JumpPoints(const JumpState& s, bool testJump, bool abandoned) {
  if (abandoned) return 0;
  long points = 0;
  if (!testJump) {
    for (int i = 1; i <= 5; ++i) points += s.judgeMark[i];
  }
  points += DistancePoints(s.jumpDistance, s.kValue) - s.lowMark - s.highMark;
  return static_cast<int16_t>(std::clamp(points, -32768L, 32767L));
}

void JudgeJump() {
  std::array<int, 4> draws{};
  for (int& draw : draws) draw = pc::runtime::Random(3);
  GiveStyleMarks(state, draws);
  const bool testJump = competition::state.roundNumber == -1;
  if (!testJump) ShowMarks(state);
  state.jumpPoints = JumpPoints(state, testJump, shell::game.lastKey == pc::keycode::kEsc);
  if (!testJump) ShowPoints(state);
}

}  // namespace jump
