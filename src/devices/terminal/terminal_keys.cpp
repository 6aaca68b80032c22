// SPDX-License-Identifier: GPL-2.0-or-later
// Curses key codes and typed Unicode characters as PC key codes.
#include "devices/terminal/terminal_keys.h"

#include <curses.h>

#include "devices/cp437.h"
#include "pc/key_codes.h"

namespace devices::terminal {

namespace {

struct KeyCode {
  int curses;
  uint16_t pc;
};

constexpr KeyCode kFunctionKeys[] = {
    {KEY_UP, pc::bufferword::kUp},        {KEY_DOWN, pc::bufferword::kDown},
    {KEY_LEFT, pc::bufferword::kLeft},    {KEY_RIGHT, pc::bufferword::kRight},
    {KEY_HOME, pc::bufferword::kHome},    {KEY_END, pc::bufferword::kEnd},
    {KEY_DC, pc::bufferword::kDelete},    {KEY_IC, pc::bufferword::kInsert},
    {KEY_PPAGE, pc::bufferword::kPageUp}, {KEY_NPAGE, pc::bufferword::kPageDown},
    {KEY_A1, pc::bufferword::kHome},      {KEY_C1, pc::bufferword::kEnd},
    {KEY_ENTER, pc::keycode::kEnter},     {KEY_BACKSPACE, pc::keycode::kBackspace},
    {KEY_F(1), pc::bufferword::F(1)},     {KEY_F(2), pc::bufferword::F(2)},
    {KEY_F(3), pc::bufferword::F(3)},     {KEY_F(4), pc::bufferword::F(4)},
    {KEY_F(5), pc::bufferword::F(5)},     {KEY_F(6), pc::bufferword::F(6)},
    {KEY_F(7), pc::bufferword::F(7)},     {KEY_F(8), pc::bufferword::F(8)},
    {KEY_F(9), pc::bufferword::F(9)},     {KEY_F(10), pc::bufferword::F(10)},
};

}  // namespace

void SetUpKeyboard() {
  // Ctrl-C then arrives as character 3 instead of raising a signal, which lets the device's
  // ReadKeys turn it into a break.
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  // ReadKeys loops until get_wch returns ERR; a blocking read would stop the game there.
  nodelay(stdscr, TRUE);
  // Function keys also begin with the Esc byte, so curses waits up to 25 ms for the rest before it
  // reports Esc alone.
  set_escdelay(25);
}

std::optional<uint16_t> PcKeyOfTerminal(bool isFunctionKey, uint32_t code) {
  // The two number ranges overlap: 258 is KEY_DOWN as a function key but a letter (U+0102) as a
  // character, so the flag has to decide first.
  if (isFunctionKey) {
    for (const KeyCode& key : kFunctionKeys) {
      if (static_cast<uint32_t>(key.curses) == code) return key.pc;
    }
    return std::nullopt;
  }
  switch (code) {
    case '\r':
    case '\n': return pc::keycode::kEnter;
    case 127:
    case 8: return pc::keycode::kBackspace;
    case 27: return pc::keycode::kEsc;
    case 9:
    case kCtrlC: return static_cast<uint16_t>(code);
    default: break;
  }
  // Control characters not handled above, such as Ctrl-A (1), are dropped before the code page
  // lookup.
  if (code < 32) return std::nullopt;
  const int pc = cp437::FromUnicode(static_cast<char32_t>(code));
  // Zero counts as no key too, so a typed character never yields code 0.
  if (pc <= 0) return std::nullopt;
  return static_cast<uint16_t>(pc);
}

}  // namespace devices::terminal
