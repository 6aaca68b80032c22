// SPDX-License-Identifier: GPL-2.0-or-later
// The team competition: the four players as one team against fourteen computer teams on six
// drawn hills, with its drawn computer jumps, event ranking and team points.
#pragma once
#include <array>
#include <cstdint>

namespace competition {

// The whole team competition from the team's name to the best-teams update, or until F10.
void RunTeamCompetition();

// Team points by event place 1..6 (index 0 unused); places 7..15 win nothing.
inline constexpr std::array<int16_t, 7> kTeamPoints = {0, 10, 6, 4, 3, 2, 1};

// The six different hills of the competition, drawn into teamHills.
void DrawTeamHills();
// The fourteen computer teams' jumps of member teamMember.
void SimulateComputerTeams();
// Back to the text screen, the fifteen teams ranked by event points, the team results.
void RankTeamEvent();
// Team points for the first six, the standings and their screen.
void AwardTeamPoints();

}  // namespace competition
