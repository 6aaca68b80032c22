// SPDX-License-Identifier: GPL-2.0-or-later
// Record jumps made with the player model: the plans that beat a hill's record, the free
// practice session that plays one, and the jumps a recording lists (--replay FILE --info).
#pragma once
#include <string>
#include <vector>

#include "support/flight_planner.h"

namespace gallery {

// The hill record as the game reads it from the supplied data files, in metres.
int HillRecord(int hill);

// Plans whose flight, without wind, lands beyond `record` on `hill`'s picture and holds,
// the safest landings first.
std::vector<jump_test::PlannedJump> PlansBeyond(int hill, int record);

// The key script of free practice on `hill` with the one planned jump, its result shown
// for `showFrames` retraces after the run-out, and the game left with Exit to Dos.
std::string PracticeScript(int hill, const jump_test::PlannedJump& jump, int showFrames = 140);

// The config.hob the sessions play with: the jump tests' pace (one frame a retrace) and the
// flight's trail drawn.
std::string PlayersConfig();

struct ListedJump {
  int round = 0, hill = 0;  // hill from 1, as --info lists it
  std::string player;
  int metres = 0;
  std::string points;
};
// The jumps of `--replay FILE --info`'s output.
std::vector<ListedJump> ListedJumps(const std::string& info);

}  // namespace gallery
