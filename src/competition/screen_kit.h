// SPDX-License-Identifier: GPL-2.0-or-later
// The pieces every competition screen shares: the question on the bottom line, the season
// statistics offered after a standings screen and the three-column place layout.
#pragma once
#include <string>
#include <string_view>

namespace competition {

// Row 25 painted cyan, the question in white on it, and the line typed in answer.
std::string AskOnBottomLine(std::string_view question);

// After a standings screen: T opens the season statistics, and so does any key but ESC and
// F10 when they open by themselves.
void OfferSeasonStats();

// True when roster slot s (1..50) is one of the players' slots in the cup.
bool IsPlayerSlot(int slot);

// The three columns of fifty places: 20 rows from row 3, each column 27 further right.
struct PlaceCursor {
  int column = 2;
  int row = 3;
  void Advance();
};

// "k. name" and a line end at the place's cell, then the cursor at column + 20 of the same row,
// where the points go (over the end of a long name).
void WritePlaceLine(const PlaceCursor& at, int place, std::string_view name);

}  // namespace competition
