// SPDX-License-Identifier: GPL-2.0-or-later
// Hobrik's Cup: the season of fifteen events, one per hill, with an optional test round and two
// scoring rounds against the computer jumpers.
#include "competition/cup.h"

#include <string>

#include "competition/cup_screens.h"
#include "competition/screen_kit.h"
#include "jump/perform_jump.h"
#include "pc/console.h"
#include "pc/keyboard.h"
#include "pc/runtime.h"
#include "state/competition_state.h"
#include "state/game_state.h"

namespace competition {

namespace console = pc::console;
using pc::runtime::Random;
using shell::game;

namespace {

constexpr int kLastEvent = 15;

int ComputerJumperCount() { return 50 - game.playerCount; }

void StartCup() {
  state.teamMode = 0;
  state.eventNumber = 0;
  state.quitCompetition = 0;
  for (int slot = 1; slot <= 50; ++slot) state.cupPoints[slot] = 0;
  ClearSeasonRecord();
  state.practiceMode = 0;
}

void PlayersJump() {
  for (int k = 1; k <= game.playerCount; ++k) {
    if (state.quitCompetition == 0) jump::PerformJump(state.jumpOrder[k]);
  }
}

void PlayScoringRound(int16_t round) {
  state.roundNumber = round;
  SimulateComputerRound();
  ComputeJumpOrder();
  PlayersJump();
}

// Only ESC on the situation (or on the statistics opened from it) asks; the answer "y" or "Y"
// leaves ESC in lastKey, which ends the season.
void AskWhetherToStop() {
  const std::string answer = AskOnBottomLine("Had enough of Hobrik's Cup? (y/n): ");
  game.lastKey = (answer == "Y" || answer == "y") ? pc::keycode::kEsc : '0';
}

void PlayEvent() {
  ++state.eventNumber;
  ResetEvent();

  state.roundNumber = -1;
  ComputeJumpOrder();
  if (game.testJumpOn != 0) PlayersJump();

  PlayScoringRound(1);
  if (state.quitCompetition == 0) RankEvent();

  PlayScoringRound(2);
  for (int place = 1; place <= 50; ++place) state.eventRanking[place] = 0;
  if (state.quitCompetition == 0) RankEvent();
  if (state.quitCompetition == 0) AwardCupPoints();
}

}  // namespace

void RunCup() {
  StartCup();
  for (;;) {
    PlayEvent();
    if (game.lastKey == pc::keycode::kEsc && state.quitCompetition == 0 &&
        state.eventNumber != kLastEvent) {
      AskWhetherToStop();
    }
    if (state.eventNumber >= kLastEvent || game.lastKey == pc::keycode::kEsc ||
        state.quitCompetition != 0) {
      return;
    }
  }
}

void SimulateComputerRound() {
  const int computers = ComputerJumperCount();
  for (int slot = 1; slot <= computers; ++slot) {
    const int style = Random(200);
    const int weakness = Random(static_cast<uint16_t>(24 * slot));
    state.eventPoints[slot] =
        static_cast<int16_t>(state.eventPoints[slot] + 1300 - weakness - style);
  }
  // The fall is drawn for everyone, but only a jumper already above 100.0 points can fall.
  for (int slot = 1; slot <= computers; ++slot) {
    const bool falls = Random(300) == 10;
    if (falls && state.eventPoints[slot] > 1000) state.eventPoints[slot] -= 300;
  }
}

void ComputeJumpOrder() {
  const int players = game.playerCount;
  for (int k = 1; k <= 4; ++k) state.jumpOrder[k] = 1;
  if (state.eventNumber == 1 && state.roundNumber <= 1) {
    for (int p = 1; p <= players; ++p) state.playerPlace[p] = static_cast<uint8_t>(51 - p);
  }
  if (players <= 1) return;
  // Equal places (a player without cup points counts as 51 - p, which another can hold as a
  // real standing) keep player order: the lower player number jumps first. So every player
  // gets an order position of its own.
  for (int p = 1; p <= players; ++p) {
    int rank = 1;
    for (int q = 1; q <= players; ++q) {
      const bool better = state.playerPlace[q] < state.playerPlace[p] ||
                          (state.playerPlace[q] == state.playerPlace[p] && q > p);
      if (better) ++rank;
    }
    state.jumpOrder[players + 1 - rank] = static_cast<uint8_t>(p);
  }
}

void RankEvent() {
  console::TextMode();
  console::TextBackground(1);
  console::ClearScreen();
  RankByPoints(state.eventPoints.data(), 50, state.eventRanking.data(), true);
  ShowScoreboard();
}

void AwardCupPoints() {
  for (int place = 1; place <= 15; ++place) {
    const int slot = state.eventRanking[place];
    if (slot == 0) continue;
    state.cupPoints[slot] = static_cast<int16_t>(state.cupPoints[slot] + kCupPoints[place]);
    if (IsPlayerSlot(slot)) state.eventStat[51 - slot][state.eventNumber][1] = kCupPoints[place];
  }
  for (int place = 1; place <= 50; ++place) state.cupStanding[place] = 0;
  RankByPoints(state.cupPoints.data(), 50, state.cupStanding.data(), false);
  if (state.eventNumber == kLastEvent) {
    ShowFinalResults();
  } else {
    ShowSituation();
  }
}

}  // namespace competition
