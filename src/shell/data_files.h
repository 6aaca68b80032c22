// SPDX-License-Identifier: GPL-2.0-or-later
// The two data files that carry the game from one run to the next: topten.hob and config.hob.
#pragma once

namespace shell {

// Both files into the game state; a missing file ends the program.
void LoadDataFiles();
// Both files rewritten from the game state.
void SaveDataFiles();

}  // namespace shell
