// SPDX-License-Identifier: GPL-2.0-or-later
// Closing the window asks first: only "Exit to Dos" saves the records, and a window closed by
// habit would otherwise lose the whole session unasked.
#pragma once
#include <SDL2/SDL.h>

namespace devices::window {

inline constexpr const char* kQuitTitle = "Quit Hobrik's Skyleap";
inline constexpr const char* kQuitQuestion =
    "Quit without saving? Records are kept only by Exit to Dos (8).";

// Asks with a native dialog over `parent` and waits for the answer: true for "Quit", chosen
// deliberately (clicked); false for "Back to the game" (Enter, Esc, or the dialog closed), so
// that a close and an Enter typed by habit lose nothing. Where no dialog can be shown the
// window's close quits, as it did before it asked.
bool PlayerConfirmsQuit(SDL_Window* parent);

}  // namespace devices::window
