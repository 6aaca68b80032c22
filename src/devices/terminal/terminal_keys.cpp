// Curses key codes and typed Unicode characters as PC key codes.
#include "devices/terminal/terminal_keys.h"

#include <curses.h>

#include "devices/cp437.h"
#include "pc/keyboard.h"
#include "pc/keyboard_internal.h"

namespace devices::terminal {

namespace {

namespace kb = pc::keyboard;
namespace pckey = pc::detail::pckey;

struct KeyCode {
  int curses;
  uint16_t pc;
};

constexpr KeyCode kFunctionKeys[] = {
    {KEY_UP, pckey::kUp},         {KEY_DOWN, pckey::kDown},       {KEY_LEFT, pckey::kLeft},
    {KEY_RIGHT, pckey::kRight},   {KEY_HOME, pckey::kHome},       {KEY_END, pckey::kEnd},
    {KEY_DC, pckey::kDelete},     {KEY_IC, pckey::kInsert},       {KEY_PPAGE, pckey::kPageUp},
    {KEY_NPAGE, pckey::kPageDown}, {KEY_A1, pckey::kHome},        {KEY_C1, pckey::kEnd},
    {KEY_ENTER, kb::kEnter},   {KEY_BACKSPACE, kb::kBackspace},
    {KEY_F(1), pckey::F(1)},      {KEY_F(2), pckey::F(2)},        {KEY_F(3), pckey::F(3)},
    {KEY_F(4), pckey::F(4)},      {KEY_F(5), pckey::F(5)},        {KEY_F(6), pckey::F(6)},
    {KEY_F(7), pckey::F(7)},      {KEY_F(8), pckey::F(8)},        {KEY_F(9), pckey::F(9)},
    {KEY_F(10), pckey::F(10)},
};

}  // namespace

std::optional<uint16_t> PcKeyOfTerminal(bool isFunctionKey, uint32_t code) {
  if (isFunctionKey) {
    for (const KeyCode& key : kFunctionKeys) {
      if (static_cast<uint32_t>(key.curses) == code) return key.pc;
    }
    return std::nullopt;
  }
  switch (code) {
    case '\r':
    case '\n':
      return kb::kEnter;
    case 127:
    case 8:
      return kb::kBackspace;
    case 27:
      return kb::kEsc;
    case 9:
    case kCtrlC:
      return static_cast<uint16_t>(code);
    default:
      break;
  }
  if (code < 32) return std::nullopt;
  const int pc = cp437::FromUnicode(static_cast<char32_t>(code));
  if (pc <= 0) return std::nullopt;
  return static_cast<uint16_t>(pc);
}

}  // namespace devices::terminal
