// The program shell: start-up, main menu and exit, the data files, player entry and settings.
#pragma once

namespace shell {

// The whole program: start-up, the menu loop and the exit sequence.
void RunGame();
void LoadDataFiles();
void SaveDataFiles();
void EnterPlayers();
void SettingsMenu();

}  // namespace shell
