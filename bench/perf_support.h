// SPDX-License-Identifier: GPL-2.0-or-later
// What the in-process benchmarks share: a game directory holding the supplied assets, a fresh
// emulated PC with the data files loaded and the graphics screen up, and one frame of a jump as
// the frame loop computes and draws it, without its two retrace waits.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "state/jump_state.h"

namespace perf {

class GameDirectory {
 public:
  GameDirectory();
  ~GameDirectory();
  GameDirectory(const GameDirectory&) = delete;
  GameDirectory& operator=(const GameDirectory&) = delete;

  // The hill's picture decoded, its set-up done and the jump state reset, as at "Ready...".
  void ShowHill(int hill);
  // Back to the picture and the jump state that ShowHill left.
  void RestartJump() const;

 private:
  std::filesystem::path previous_;
  std::filesystem::path dir_;
  std::vector<uint8_t> picture_;
  jump::JumpState start_{};
};

// One frame of the in-run or the flight: the figure erased, the motion, the keyboard poll, the
// figure drawn again and the colour under the foot read. The take-off key is given 7 m before
// the edge. Returns false once the flight has ended.
bool RunFrameWithoutWaits();

}  // namespace perf
