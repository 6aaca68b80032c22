// The season statistics of the last competition: places, points, standings and jump remarks.
#pragma once

namespace records {

void ShowSeasonStats();

}  // namespace records
