// SPDX-License-Identifier: GPL-2.0-or-later
// The failed start's message box, SDL's own (no window of the game is open yet).
#include "devices/window/window_message.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdlib>

#include "devices/window/window_painter.h"

namespace devices::window {

namespace {

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

}  // namespace

bool StartFailureNeedsABox() {
  return !isatty(STDERR_FILENO) && (Set("DISPLAY") || Set("WAYLAND_DISPLAY"));
}

bool ShowStartFailure(const std::string& line) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kWindowTitle, line.c_str(), nullptr) == 0;
}

}  // namespace devices::window
