// Placeholders until the competitions are written; each is removed as it is built.
#include "competition/competition.h"
#include "competition/competition_state.h"

namespace competition {
CompetitionState state;
void ResetCompetitionState() {}
void ResetEvent() {}
void RankByPoints(const int16_t*, int, uint8_t*, bool) {}
void RunCup() {}
void RunTeamCompetition() {}
void RunFreePractice() {}
}  // namespace competition
