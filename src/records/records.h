// Records and statistics: the top ten and best teams, the hall of fame, the season statistics
// and the text dumps of the screen.
#pragma once
#include <cstdint>

namespace records {

void UpdateTopTen();
void UpdateBestTeams();
void ShowTopTen(int player);
void ShowBestTeams();
void ShowHallOfFame();
void ShowSeasonStats();
// 0 writes "records", 1 writes "stats".
void DumpScreen(int target);

}  // namespace records
