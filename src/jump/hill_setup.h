// SPDX-License-Identifier: GPL-2.0-or-later
// The hill set-up of every jump: the current hill's numbers, its K-point line and its sky.
#pragma once

namespace jump {

// Copies the current hill's parameters into the jump state, draws the K-point line, sets the sky.
void SetUpHill();

}  // namespace jump
