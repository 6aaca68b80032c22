// SPDX-License-Identifier: GPL-2.0-or-later
// The team competition's two text screens: the results after every member's jump and the
// standings after every event.
#pragma once

namespace competition {

void ShowTeamResults();
void ShowTeamStandings();

}  // namespace competition
