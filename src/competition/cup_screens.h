// SPDX-License-Identifier: GPL-2.0-or-later
// The cup's three text screens: the scoreboard after each round, the situation after each
// event and the final results; each also writes the players' places into the competition state.
#pragma once

namespace competition {

void ShowScoreboard();
void ShowSituation();
void ShowFinalResults();

}  // namespace competition
