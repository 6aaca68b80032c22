// SPDX-License-Identifier: GPL-2.0-or-later
// The shell's screens are built from cleared coloured windows; this opens one.
#pragma once

namespace shell {

// The window (absolute corners) cleared in `background`, later text in `colour`.
void OpenPanel(int x1, int y1, int x2, int y2, int background, int colour);

}  // namespace shell
