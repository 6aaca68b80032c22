// SPDX-License-Identifier: GPL-2.0-or-later
// In-process jump tests: a fresh emulated PC in a temporary game directory holding copies of
// the supplied assets, the data files loaded, and the hill pictures one call away.
#pragma once
#include <filesystem>
#include <string>

namespace jump_test {

class JumpSession {
 public:
  explicit JumpSession(unsigned seed = 1);
  ~JumpSession();
  JumpSession(const JumpSession&) = delete;
  JumpSession& operator=(const JumpSession&) = delete;

  // Sets the competition state for a cup jump on `hill` in round `round` of event hill + 1.
  void CupJump(int hill, int round) const;
  // The hill's picture in the frame buffer and its set-up done, as a jump has them.
  void ShowHill(int hill) const;
  // Replaces the hill's picture in the game directory by the plain synthetic one.
  void UseSyntheticHill(int hill) const;
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path dir_;
};

}  // namespace jump_test
