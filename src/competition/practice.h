// Free practice: the hill chooser and the row it draws for each hill.
#pragma once

namespace competition {

// Ticks hills in practiceHills; returns with lastKey 13 (ENTER) or 27 (ESC) and the whole
// screen as the window again.
void ChoosePracticeHills();
// The row of the hill under the chooser's cursor, in the normal colours.
void DrawPracticeHillRow();

}  // namespace competition
