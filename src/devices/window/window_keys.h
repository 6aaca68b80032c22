// The window's keyboard: SDL keys and typed text turned into the PC's key codes, and the PC's
// own key repeat (typematic), so that a held key repeats at the rate the game was made for.
#pragma once
#include <SDL2/SDL_keycode.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace devices::window {

// The PC code (a character, or scan code << 8) of a key that types no text: arrows, Home,
// End, Delete, F1..F10, Esc, Enter, Backspace, Tab... Keys that type text give nothing here:
// their characters come from the text input.
std::optional<uint16_t> PcKeyOf(SDL_Keycode key, uint16_t modifiers);
// Ctrl-Break or Ctrl-C: the player interrupts the program.
bool IsBreak(SDL_Keycode key, uint16_t modifiers);
// The code page 437 codes of typed text (UTF-8); characters the PC cannot show are dropped.
std::vector<uint16_t> PcKeysOfText(std::string_view utf8);

// The keyboard's typematic: after a key has been held for the delay it repeats at the rate.
inline constexpr int64_t kRepeatDelayMicroseconds = 500000;
inline constexpr int64_t kRepeatPeriodMicroseconds = 91743;  // 10.9 characters per second

class KeyRepeater {
 public:
  // The held key (identified by its SDL scan code) typed `key` at time `now`.
  void Press(int scancode, uint16_t key, int64_t now);
  void Release(int scancode);
  void ReleaseAll();
  // The repeats due by `now`, in order.
  std::vector<uint16_t> Due(int64_t now);
  // When the next repeat is due; INT64_MAX when no key is held.
  int64_t NextDue() const;

 private:
  bool held_ = false;
  int scancode_ = 0;
  uint16_t key_ = 0;
  int64_t next_ = 0;
};

}  // namespace devices::window
