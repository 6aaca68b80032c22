// SPDX-License-Identifier: GPL-2.0-or-later
// The top ten and the best five teams: the insertion rule of the Best-of-the-Best table (a new
// result goes above the first entry it beats, so among equal scores the older entry stays
// ahead) and the celebration screens that show a list with its new entry.
#pragma once
#include <cstdint>
#include <string>

namespace records {

inline constexpr int kTopTenFirst = 1;
inline constexpr int kTopTenLast = 10;
inline constexpr int kBestTeamsFirst = 11;
inline constexpr int kBestTeamsLast = 15;

// Enters the result into entries first..last of the game's table when it beats one of them
// (strictly greater score); the last entry falls out. Returns the entry it took, or 0.
int EnterBest(int first, int last, const std::string& name, uint8_t place, int16_t score);

// A finished competition's players, or the user team, into the table and onto the screen.
void UpdateTopTen();
void UpdateBestTeams();
void ShowTopTen(int player);
void ShowBestTeams();

}  // namespace records
