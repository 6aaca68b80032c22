// SPDX-License-Identifier: GPL-2.0-or-later
// Free practice: the trainee on the ticked hills in turn, the hill chooser and its rows.
#pragma once

namespace competition {

// Free practice on the hills the player ticks, until ESC.
void RunFreePractice();

// Ticks hills in practiceHills; returns with lastKey 13 (ENTER) or 27 (ESC) and the whole
// screen as the window again.
void ChoosePracticeHills();
// The row of the hill under the chooser's cursor, in the normal colours.
void DrawPracticeHillRow();

}  // namespace competition
