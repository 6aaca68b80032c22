// Placeholders until the records screens are written; each is removed as it is built.
#include "records/records.h"

namespace records {
void UpdateTopTen() {}
void UpdateBestTeams() {}
void ShowTopTen(int) {}
void ShowBestTeams() {}
void ShowHallOfFame() {}
void ShowSeasonStats() {}
void DumpScreen(int) {}
}  // namespace records
