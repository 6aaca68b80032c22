// SPDX-License-Identifier: GPL-2.0-or-later
// Player entry: one to four names typed into the players panel.
#pragma once

namespace shell {

void EnterPlayers();

}  // namespace shell
