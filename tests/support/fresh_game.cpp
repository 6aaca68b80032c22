// SPDX-License-Identifier: GPL-2.0-or-later
// The game's state as a run starts it, for in-process jumps.
#include "support/fresh_game.h"

#include "gfx/hill_picture.h"
#include "pc/runtime.h"
#include "shell/data_files.h"
#include "state/competition_state.h"
#include "state/game_state.h"
#include "state/jump_state.h"

namespace jump_test {

void StartGameState() {
  gfx::pictureBuffer = pc::runtime::GetMem(gfx::kPictureBufferSize);
  shell::ResetGameState();
  competition::ResetCompetitionState();
  jump::state = jump::JumpState{};
  shell::game.slowingRate = 20;
}

void StartFreshGame() {
  StartGameState();
  shell::LoadDataFiles();
  shell::game.slowingRate = 20;
}

}  // namespace jump_test
