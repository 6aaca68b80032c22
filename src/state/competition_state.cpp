// SPDX-License-Identifier: GPL-2.0-or-later
// The competition state shared by the cup, the team competition, free practice and the jump,
// with the per-event reset and the one ranking rule every standings list follows.
#include "state/competition_state.h"

namespace competition {

CompetitionState state;

void ResetCompetitionState() { state = CompetitionState{}; }

void ClearSeasonRecord() {
  for (auto& row : state.eventStat) {
    for (int event = 1; event <= 15; ++event) {
      for (int field = 1; field <= 3; ++field) row[event][field] = 0;
    }
  }
  for (auto& event : state.jumpMark) {
    for (auto& row : event) {
      for (auto& mark : row) mark = 0;
    }
  }
}

void ResetEvent() {
  state.hillCount = 15;
  state.currentHill = static_cast<int16_t>(state.eventNumber - 1);
  if (state.teamMode == 0) state.eventStat[0][state.eventNumber][1] = state.currentHill;
  for (int i = 1; i <= 50; ++i) {
    state.eventPoints[i] = 0;
    state.eventRanking[i] = 0;
    state.cupStanding[i] = 0;
  }
}

namespace {

// An empty place counts as 0 points, so with only positive totals wanted a newcomer with more
// than 0 takes the first empty place and one with 0 or less finds no place at all.
int PointsAtPlace(const int16_t* points, const uint8_t* ranking, int place) {
  return ranking[place] == 0 ? 0 : points[ranking[place]];
}

int FirstEmptyPlace(const uint8_t* ranking, int n) {
  int place = 1;
  while (place <= n && ranking[place] != 0) ++place;
  return place;
}

}  // namespace

void RankByPoints(const int16_t* points, int n, uint8_t* ranking, bool everyone) {
  for (int place = 1; place <= n; ++place) ranking[place] = 0;
  for (int k = 1; k <= n; ++k) {
    int place = 1;
    while (place <= n && PointsAtPlace(points, ranking, place) >= points[k]) ++place;
    if (place > n) {
      if (!everyone) continue;
      place = FirstEmptyPlace(ranking, n);
    }
    // At most k - 1 places are filled, so the place pushed off the end is always empty.
    for (int moved = n; moved > place; --moved) ranking[moved] = ranking[moved - 1];
    ranking[place] = static_cast<uint8_t>(k);
  }
}

}  // namespace competition
