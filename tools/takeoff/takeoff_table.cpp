// SPDX-License-Identifier: GPL-2.0-or-later
// takeoff_table: the table of take-off moments in docs/PLAYING.md, flown with the game's own
// frame rules on every hill's picture: for each hill and both in-runs, when after the start
// key the Up arrow gives the longest landed jump (a player steering to 15 degrees and landing
// in telemark, no gusts), and the span of moments that land within 3 m of it.
// Usage: takeoff_table > table.md (the test TakeOffTable compares it with the guide).
#include <cstdio>
#include <string>
#include <vector>

#include "state/game_state.h"
#include "state/hills.h"
#include "support/flight_planner.h"
#include "support/jump_session.h"

namespace {

// The Up arrow's wait after the start key, in retraces: the key script's <wait N> before it.
constexpr int kStartToFirstFrame = 1;
constexpr double kRetracesPerSecond = 70;
constexpr int kNearBestMetres = 3;

struct Moment {
  int bestRetraces = 0, firstRetraces = 0, lastRetraces = 0;
  int distance = 0;
};

int UpRetraces(const jump_test::PlannedJump& jump) {
  return jump.keys.empty() ? -1 : jump.keys.front().frame - 1 + kStartToFirstFrame;
}

Moment BestMoment(int inRun) {
  std::vector<std::pair<int, int>> landed;  // Up's retraces, distance
  Moment moment;
  for (double metres = 15; metres > 0; metres -= 0.1) {
    jump_test::Plan plan;
    plan.takeoffMetres = metres;
    plan.inRun = inRun;
    const jump_test::PlannedJump jump = jump_test::FlyPlan(plan);
    if (!jump.CanLand() || jump.early) continue;
    landed.emplace_back(UpRetraces(jump), jump.distance);
    if (jump.distance > moment.distance) {
      moment.distance = jump.distance;
      moment.bestRetraces = UpRetraces(jump);
    }
  }
  moment.firstRetraces = moment.lastRetraces = moment.bestRetraces;
  for (const auto& [retraces, distance] : landed) {
    if (distance < moment.distance - kNearBestMetres) continue;
    moment.firstRetraces = std::min(moment.firstRetraces, retraces);
    moment.lastRetraces = std::max(moment.lastRetraces, retraces);
  }
  return moment;
}

std::string Seconds(int retraces) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", retraces / kRetracesPerSecond);
  return text;
}

std::string Cell(const Moment& m) {
  return Seconds(m.bestRetraces) + " s (" + Seconds(m.firstRetraces) + "-" +
         Seconds(m.lastRetraces) + "), " + std::to_string(m.distance) + " m";
}

// The hill's name in UTF-8 (Sao Paólo's ó is code page 437's 0xA2).
std::string Name(int hill) {
  std::string name;
  for (const char* c = shell::kHillNames[hill]; *c != '\0'; ++c) {
    name += static_cast<unsigned char>(*c) == 0xA2 ? std::string("\xC3\xB3") : std::string(1, *c);
  }
  return name;
}

}  // namespace

int main() {
  std::puts("| Hill | K | Up after the start key, 30 m in-run | 40 m in-run |");
  std::puts("|---|---|---|---|");
  const jump_test::JumpSession session;
  for (int hill = 0; hill < shell::kHillCount; ++hill) {
    session.ShowHill(hill);
    const Moment shortRun = BestMoment(30), longRun = BestMoment(40);
    std::printf("| %d %s | %d | %s | %s |\n", hill, Name(hill).c_str(),
                jump::kHillParameters[hill].kValue, Cell(shortRun).c_str(), Cell(longRun).c_str());
  }
  return 0;
}
