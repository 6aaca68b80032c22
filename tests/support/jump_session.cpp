// SPDX-License-Identifier: GPL-2.0-or-later
// The in-process jump session: temporary game directory, fresh machine and game state.
#include "support/jump_session.h"

#include <unistd.h>

#include <fstream>
#include <random>

#include "gfx/hill_picture.h"
#include "jump/hill_setup.h"
#include "state/competition_state.h"
#include "state/game_state.h"
#include "state/jump_state.h"
#include "support/fresh_game.h"
#include "support/synthetic_hill.h"
#include "support/test_paths.h"
#include "testing/test_hooks.h"

namespace jump_test {

namespace fs = std::filesystem;

// previous_ is taken in the initialiser list, before the body moves the process into dir_, so that
// the destructor can go back. The current directory belongs to the whole process, so sessions that
// overlap must end in reverse order.
JumpSession::JumpSession(unsigned seed) : previous_(fs::current_path()) {
  dir_ = fs::temp_directory_path() / ("skyleap-jump-" + std::to_string(::getpid()) + "-" +
                                      std::to_string(std::random_device{}()));
  fs::create_directories(dir_);
  // Copied before the change of directory, so that a relative kAssetsDir would still resolve.
  for (const auto& entry : fs::directory_iterator(testing_paths::kAssetsDir)) {
    fs::copy(entry.path(), dir_ / entry.path().filename(), fs::copy_options::recursive);
  }
  fs::current_path(dir_);
  pc::test::ResetMachine();
  pc::test::SetSeed(seed);
  StartFreshGame();
}

JumpSession::~JumpSession() {
  // Step out first, so that the process does not stand in a directory being removed. The
  // error_code overload keeps a failed removal from throwing out of the destructor.
  fs::current_path(previous_);
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

void JumpSession::CupJump(int hill, int round) const {
  auto& comp = competition::state;
  comp.currentHill = static_cast<int16_t>(hill);
  comp.eventNumber = static_cast<int16_t>(hill + 1);
  comp.roundNumber = static_cast<int16_t>(round);
  comp.teamMode = 0;
  comp.practiceMode = 0;
  comp.quitCompetition = 0;
}

void JumpSession::ShowHill(int hill) const {
  // LoadHillPicture takes no argument, so the hill must be in the shared state before the call.
  competition::state.currentHill = static_cast<int16_t>(hill);
  gfx::LoadHillPicture();
  jump::SetUpHill();
}

}  // namespace jump_test

namespace jump_test {

void JumpSession::UseSyntheticHill(int hill) const {
  const std::string name =
      std::string("hill") + (hill < 10 ? "0" : "") + std::to_string(hill) + ".pcx";
  // Opening truncates the scratch copy only; hill 3 writes hill03.pcx.
  std::ofstream(dir_ / name, std::ios::binary) << SyntheticHillPicture(hill);
}

}  // namespace jump_test
