// SPDX-License-Identifier: GPL-2.0-or-later
// The coloured, cleared windows the shell's screens are built from.
#include "state/panel.h"

#include "pc/console.h"

namespace shell {

void OpenPanel(int x1, int y1, int x2, int y2, int background, int colour) {
  pc::console::Window(x1, y1, x2, y2);
  pc::console::TextBackground(background);
  pc::console::TextColour(colour);
  pc::console::ClearScreen();
}

}  // namespace shell
