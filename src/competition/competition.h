// The three competitions the main menu offers: the cup, the team competition, free practice.
#pragma once

namespace competition {

void RunCup();
void RunTeamCompetition();
void RunFreePractice();

}  // namespace competition
