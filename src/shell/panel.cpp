// The coloured, cleared windows the shell's screens are built from.
#include "shell/panel.h"

#include "platform/console.h"

namespace shell {

void OpenPanel(int x1, int y1, int x2, int y2, int background, int colour) {
  platform::console::Window(x1, y1, x2, y2);
  platform::console::TextBackground(background);
  platform::console::TextColour(colour);
  platform::console::ClearScreen();
}

}  // namespace shell
