// SPDX-License-Identifier: GPL-2.0-or-later
// The competition state: one record of the running or last competition (cup, team competition
// or free practice), shared with the jump and the statistics; never saved.
#pragma once
#include <array>
#include <cstdint>

namespace competition {

struct CompetitionState {
  int16_t eventNumber = 0;
  int16_t roundNumber = 0;
  uint8_t teamMode = 0;
  uint8_t practiceMode = 0;
  uint8_t quitCompetition = 0;
  int16_t currentHill = 0;
  int16_t hillCount = 15;
  std::array<int16_t, 52> eventPoints{};   // [0..51]
  std::array<int16_t, 52> cupPoints{};     // [0..51]
  std::array<uint8_t, 51> eventRanking{};  // places [1..50]
  std::array<uint8_t, 51> cupStanding{};   // places [1..50]
  std::array<uint8_t, 5> playerPlace{};    // [0..4]
  std::array<uint8_t, 5> jumpOrder{};      // places [1..4]
  int16_t teamMember = 0;
  std::array<uint8_t, 6> teamHills{};
  std::array<uint8_t, 16> practiceHills{};
  int16_t practiceBest = 0;
  int16_t eventStat[5][16][4]{};  // [row 0..4][event 0..15][field 0..3]
  uint8_t jumpMark[16][5][3]{};   // [event 0..15][row 0..4][round 0..2]
};

extern CompetitionState state;

// Everything back to zero (program start).
void ResetCompetitionState();

// The start of a cup or team competition: fields 1..3 of the season record of events 1..15
// (field 0 stays) and every remark code.
void ClearSeasonRecord();

// The per-event reset of the cup and the team competition.
void ResetEvent();

// Orders indices 1..n by points, highest first, equal points keeping the lower index first.
// With everyone set every index is entered; otherwise only those with more than 0 points.
// `ranking` is indexed from 1 and is cleared for places 1..n first.
void RankByPoints(const int16_t* points, int n, uint8_t* ranking, bool everyone);

}  // namespace competition
