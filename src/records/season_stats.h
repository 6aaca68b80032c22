// SPDX-License-Identifier: GPL-2.0-or-later
// The season statistics of the last competition: places, points, standings and jump remarks.
#pragma once

namespace records {

void ShowSeasonStats();

}  // namespace records
