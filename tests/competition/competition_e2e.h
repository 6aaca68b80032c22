// SPDX-License-Identifier: GPL-2.0-or-later
// What the competitions' end-to-end tests share: every logged screen named by what it is, a
// walk through the screens of a run in order, reading cells by column, and the key scripts of
// a given-up jump.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_run.h"

namespace competition_e2e {

// A jump given up at "Ready...", then the key for its "Press a key...".
inline const std::string kGiveUp = "<esc> ";
// A jump started with a plain key and left alone: it flies, lands badly and scores below 0.
inline const std::string kLeftAlone = "  ";

std::string Repeat(const std::string& text, int times);

inline e2e::RunOptions Seed(unsigned seed) {
  e2e::RunOptions options;
  options.seed = seed;
  return options;
}

// The name of a jump's "Ready..." screen: the jumper on row 18, the round line on row 22, the
// event (or "Highest: ") line on row 23. The picture shows through beside the texts, so each
// row only has to begin with its text.
std::string Ready(const std::string& jumper, const std::string& roundLine,
                  const std::string& eventLine);

// The screen's name: Ready(...), "press", "scoreboard <event>
// - <hill> - Round <r>", "situation <e>", "final results", "cup stats", "cup prompt", "menu",
// "team name", "line-up", "team scoreboard ...", "team results ...", "team standings <e>",
// "team final", "team stats", "team prompt", "four players", "chooser", "top ten",
// "best teams"; anything else "other: <first non-blank row>".
std::string Kind(const e2e::Snapshot& screen);

// The text of `count` cells from 1-based (column, row), blanks included, in UTF-8.
std::string Cells(const e2e::Snapshot& screen, int column, int row, int count);
std::string Trim(const std::string& text);
// The hill's name as the screen log shows it.
std::string HillName(int hill);

// The screens of a run, taken one after another by the name they must have.
class Walk {
 public:
  explicit Walk(const e2e::GameRun& run) : run_(run) {}
  // The next screen, or nullptr (and a failure naming both) when it is not `kind`.
  const e2e::Snapshot* Next(const std::string& kind);
  // Skips screens up to and including the first with this name.
  const e2e::Snapshot* SkipTo(const std::string& kind);
  // Screens not yet taken, the one at exit included.
  size_t Left() const { return run_.snapshots.size() - next_; }

 private:
  const e2e::GameRun& run_;
  size_t next_ = 0;
};

// The three-column place lists of the cup screens: place k's cell.
int PlaceColumn(int place);
int PlaceRow(int place);
// The competitor's name written at place k ("k. name" up to the points), or "" when empty.
std::string NameAtPlace(const e2e::Snapshot& screen, int place);
// The points written at place k, in tenths (the scoreboard writes tenths, the standings whole
// points: `tenths` says which).
int PointsAtPlace(const e2e::Snapshot& screen, int place, bool tenths);

// The players' numbers in the order they jump, given the places shown for them (51 - p for
// a player not shown): the worst place first, equal places in player order.
std::vector<int> OrderByPlaces(const std::vector<int>& places);

}  // namespace competition_e2e
