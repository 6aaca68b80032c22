// SPDX-License-Identifier: GPL-2.0-or-later
// The game state: the one record that lives from start-up to exit and persists, through the
// two data files, the players, the six settings, the top ten, the best teams and the hill records.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace shell {

inline constexpr int kRosterSize = 51;   // slots 1..51
inline constexpr int kTraineeSlot = 51;  // the free-practice jumper
inline constexpr int kHillCount = 15;    // hill indices 0..14
inline constexpr int kTeamCount = 15;    // team indices 1..15
inline constexpr int kUserTeam = 15;

struct GameState {
  std::array<std::string, kRosterSize + 1> roster;  // [1..51]
  std::array<std::string, 51> rosterDefault;        // [47..50]
  uint8_t playerCount = 1;                          // 1..4
  int16_t hillCount = kHillCount;
  std::array<std::string, kHillCount> hillName;
  std::array<int16_t, kHillCount> kPoint{};
  std::array<std::string, kTeamCount + 1> teamName;  // [1..15]

  // The six settings.
  uint8_t trailOn = 0;
  uint8_t earlyBeepOn = 0;
  uint8_t testJumpOn = 0;
  uint8_t autoStatsOn = 0;
  uint8_t slowingRate = 0;
  uint8_t animationOn = 0;

  // Best of the Best: 1..10 the top ten jumpers, 11..15 the best five teams.
  std::array<std::string, 16> bestName;
  std::array<uint8_t, 16> bestPlace{};
  std::array<int16_t, 16> bestScore{};

  std::array<int16_t, kHillCount> recordDist{};
  std::array<std::string, kHillCount> recordHolder;

  int16_t menuChoice = 0;
  uint8_t lastKey = 0;
  std::string inputLine;
};

extern GameState game;

// Puts the built-in tables in place and clears everything else (program start).
void ResetGameState();

// The roster slot of player p (0..4): 51 - p.
constexpr int PlayerSlot(int player) { return 51 - player; }

// Built-in tables.
extern const std::array<const char*, kRosterSize>
    kRosterNames;  // slots 1..49 (index 0 unused), 50 = "Hobrik"
extern const std::array<const char*, kHillCount> kHillNames;
extern const std::array<const char*, kTeamCount + 1> kTeamNames;  // [1..15]

}  // namespace shell
