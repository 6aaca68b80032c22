// SPDX-License-Identifier: GPL-2.0-or-later
// The hall of fame: the top ten, the best five teams and the hill records; S saves the screen.
#pragma once

namespace records {

void ShowHallOfFame();

}  // namespace records
