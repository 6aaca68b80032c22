// SPDX-License-Identifier: GPL-2.0-or-later
// The window's keyboard: SDL keys and typed text turned into the PC's key codes; a held key
// repeats by the PC's own typematic.
#pragma once
#include <SDL2/SDL_keycode.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "devices/typematic.h"

namespace devices::window {

// The PC code (a character, or scan code << 8) of a key that types no text: arrows, Home,
// End, Delete, F1..F10, Esc, Enter, Backspace, Tab... Keys that type text give nothing here:
// their characters come from the text input.
std::optional<uint16_t> PcKeyOf(SDL_Keycode key, uint16_t modifiers);
// Ctrl-Break or Ctrl-C: the player interrupts the program.
bool IsBreak(SDL_Keycode key, uint16_t modifiers);
// The code page 437 codes of typed text (UTF-8); characters the PC cannot show are dropped.
std::vector<uint16_t> PcKeysOfText(std::string_view utf8);

// The window's own key for the sound: the game never saw F11 (nor F12, the screenshot), as
// the BIOS key read it used passes on only the keys of the old 84-key keyboard.
inline constexpr SDL_Keycode kMuteKey = SDLK_F11;
// F1 shows the keys (the game never read F1 either).
inline constexpr SDL_Keycode kHelpKey = SDLK_F1;

// The PC's typematic, as the window uses it.
using typematic::KeyRepeater;
using typematic::kRepeatDelayMicros;
using typematic::kRepeatPeriodMicros;

}  // namespace devices::window
