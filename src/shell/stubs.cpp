// Placeholders until the shell's procedures are written; each is removed as it is built.
#include "shell/game_state.h"
#include "shell/helpers.h"
#include "shell/shell.h"

namespace shell {
GameState game;
void ResetGameState() {}
void RunGame() {}
void LoadDataFiles() {}
void SaveDataFiles() {}
void EnterPlayers() {}
void SettingsMenu() {}
std::string FormatTenths(long) { return {}; }
void ShortBeep() {}
void DrainKeyboard() {}
std::optional<long> ParseMenuNumber(std::string_view) { return {}; }
int16_t ReadMenuNumber() { return 0; }
long RoundHalfAway(double) { return 0; }
}  // namespace shell
