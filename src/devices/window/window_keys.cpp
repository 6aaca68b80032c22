// SPDX-License-Identifier: GPL-2.0-or-later
// SDL keys to PC key codes.
#include "devices/window/window_keys.h"

#include <SDL2/SDL_keyboard.h>

#include "devices/cp437.h"
#include "pc/key_codes.h"

namespace devices::window {

namespace {

// One row of a key table: the SDL key and the code that PcKeyOf hands back for it.
struct KeyCode {
  SDL_Keycode key;
  uint16_t pc;
};

// Looked up whatever the modifiers are, so Shift+Up gives the same code as Up. F1 has a row, but
// Input::KeyDown takes it as the help key before it asks PcKeyOf.
constexpr KeyCode kPlainKeys[] = {
    {SDLK_ESCAPE, pc::keycode::kEsc},
    {SDLK_RETURN, pc::keycode::kEnter},
    {SDLK_KP_ENTER, pc::keycode::kEnter},
    {SDLK_RETURN2, pc::keycode::kEnter},
    {SDLK_BACKSPACE, pc::keycode::kBackspace},
    {SDLK_TAB, 9},
    {SDLK_UP, pc::bufferword::kUp},
    {SDLK_DOWN, pc::bufferword::kDown},
    {SDLK_LEFT, pc::bufferword::kLeft},
    {SDLK_RIGHT, pc::bufferword::kRight},
    {SDLK_HOME, pc::bufferword::kHome},
    {SDLK_END, pc::bufferword::kEnd},
    {SDLK_DELETE, pc::bufferword::kDelete},
    {SDLK_INSERT, pc::bufferword::kInsert},
    {SDLK_PAGEUP, pc::bufferword::kPageUp},
    {SDLK_PAGEDOWN, pc::bufferword::kPageDown},
    {SDLK_F1, pc::bufferword::F(1)},
    {SDLK_F2, pc::bufferword::F(2)},
    {SDLK_F3, pc::bufferword::F(3)},
    {SDLK_F4, pc::bufferword::F(4)},
    {SDLK_F5, pc::bufferword::F(5)},
    {SDLK_F6, pc::bufferword::F(6)},
    {SDLK_F7, pc::bufferword::F(7)},
    {SDLK_F8, pc::bufferword::F(8)},
    {SDLK_F9, pc::bufferword::F(9)},
    {SDLK_F10, pc::bufferword::F(10)},
};

// The keypad without Num Lock moves the cursor, as on the PC.
constexpr KeyCode kKeypadKeys[] = {
    {SDLK_KP_8, pc::bufferword::kUp},          {SDLK_KP_2, pc::bufferword::kDown},
    {SDLK_KP_4, pc::bufferword::kLeft},        {SDLK_KP_6, pc::bufferword::kRight},
    {SDLK_KP_7, pc::bufferword::kHome},        {SDLK_KP_1, pc::bufferword::kEnd},
    {SDLK_KP_PERIOD, pc::bufferword::kDelete}, {SDLK_KP_0, pc::bufferword::kInsert},
    {SDLK_KP_9, pc::bufferword::kPageUp},      {SDLK_KP_3, pc::bufferword::kPageDown},
};

template <size_t N>
std::optional<uint16_t> Find(const KeyCode (&table)[N], SDL_Keycode key) {
  for (const KeyCode& entry : table) {
    if (entry.key == key) return entry.pc;
  }
  return std::nullopt;
}

// The next character of UTF-8 text, or U+FFFD for a broken sequence.
char32_t NextCharacter(std::string_view text, size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  // The lead byte tells how many bytes follow: 0x41 none, 0xC3 one, 0xE2 two, 0xF0 three. 0x80 to
  // 0xBF can only continue a character, so as a lead it gives -1.
  int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return U'\uFFFD';
  // The mask keeps the lead's payload bits. For C3 A9: 0xC3 & 0x1F is 3, then 3 << 6 | 0x29 makes
  // 0xE9.
  char32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
  for (; extra > 0; --extra) {
    // The byte that breaks a sequence is not consumed, so the next call starts at it: C3 41 gives
    // U+FFFD and then 'A'.
    if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
      return U'\uFFFD';
    }
    value = value << 6 | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return value;
}

}  // namespace

std::optional<uint16_t> PcKeyOf(SDL_Keycode key, uint16_t modifiers) {
  if (auto pc = Find(kPlainKeys, key)) return pc;
  // With Num Lock on, the keypad digits give nothing here and come as typed text instead. Keypad
  // Enter is in the plain table, so it works either way.
  if ((modifiers & KMOD_NUM) == 0) return Find(kKeypadKeys, key);
  return std::nullopt;
}

// KeyDown asks this before it looks at Pause alone; otherwise Ctrl+Pause would pause instead of
// interrupting.
bool IsBreak(SDL_Keycode key, uint16_t modifiers) {
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  return ctrl && (key == SDLK_PAUSE || key == SDLK_c || key == SDLK_CANCEL);
}

std::vector<uint16_t> PcKeysOfText(std::string_view utf8) {
  std::vector<uint16_t> keys;
  for (size_t at = 0; at < utf8.size();) {
    // NextCharacter moves `at` on by at least one byte, even for a broken sequence, so the loop
    // ends.
    const int code = cp437::FromUnicode(NextCharacter(utf8, at));
    if (code > 0) keys.push_back(static_cast<uint16_t>(code));
  }
  return keys;
}

}  // namespace devices::window
