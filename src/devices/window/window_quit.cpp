// The quit question as SDL's message box.
#include "devices/window/window_quit.h"

#include <cstdio>

namespace devices::window {

namespace {

enum Answer { kBack = 0, kQuit = 1 };

}  // namespace

bool PlayerConfirmsQuit(SDL_Window* parent) {
  const SDL_MessageBoxButtonData buttons[] = {
      {0, kQuit, "Quit"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kBack,
       "Back to the game"},
  };
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_WARNING | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  box.window = parent;
  box.title = kQuitTitle;
  box.message = kQuitQuestion;
  box.numbuttons = 2;
  box.buttons = buttons;
  int answer = kQuit;
  if (SDL_ShowMessageBox(&box, &answer) != 0) {
    std::fprintf(stderr, "skyleap: the quit question cannot be shown (%s): quitting\n", SDL_GetError());
    return true;
  }
  return answer == kQuit;  // closing the dialog itself (-1) dismisses the question, as Enter and Esc do
}

}  // namespace devices::window
