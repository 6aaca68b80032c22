// SPDX-License-Identifier: GPL-2.0-or-later
// Hobrik's Cup: fifteen events, the computer jumpers' drawn rounds, the players' jump order,
// the event ranking and the cup points.
#pragma once
#include <array>
#include <cstdint>

namespace competition {

// The whole cup from the first event to the top-ten update, or until F10.
void RunCup();

// Cup points by event place 1..15 (index 0 unused); places 16..50 win nothing.
inline constexpr std::array<int16_t, 16> kCupPoints = {0,  30, 25, 22, 20, 18, 16, 14,
                                                       12, 10, 8,  6,  4,  3,  2,  1};

// One round's drawn points for every computer jumper, slots 1..50 - playerCount.
void SimulateComputerRound();
// The players' order in the current round: the best-placed jumps last.
void ComputeJumpOrder();
// Back to the text screen, the fifty ranked by event points, the scoreboard.
void RankEvent();
// Cup points for the first fifteen, the cup standing, the situation or the final results.
void AwardCupPoints();

}  // namespace competition
