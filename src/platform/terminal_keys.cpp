// Curses key codes and typed Unicode characters as PC key codes.
#include "platform/terminal_keys.h"

#include <curses.h>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/keyboard_internal.h"

namespace platform::terminal {

namespace {

namespace kb = platform::keyboard;
namespace pc = platform::detail::pckey;

// Translates one terminal key into the 16-bit code the emulated keyboard buffer takes, or into
// nothing when the PC has no counterpart. Function keys are looked up in a table, a few characters
// are matched directly, and the rest go through code page 437.
struct KeyCode {
  int curses;
  uint16_t pc;
};

constexpr KeyCode kFunctionKeys[] = {
    {KEY_UP, pc::kUp},         {KEY_DOWN, pc::kDown},       {KEY_LEFT, pc::kLeft},
    {KEY_RIGHT, pc::kRight},   {KEY_HOME, pc::kHome},       {KEY_END, pc::kEnd},
    {KEY_DC, pc::kDelete},     {KEY_IC, pc::kInsert},       {KEY_PPAGE, pc::kPageUp},
    {KEY_NPAGE, pc::kPageDown}, {KEY_A1, pc::kHome},        {KEY_C1, pc::kEnd},
    {KEY_ENTER, kb::kEnter},   {KEY_BACKSPACE, kb::kBackspace},
    {KEY_F(1), pc::F(1)},      {KEY_F(2), pc::F(2)},        {KEY_F(3), pc::F(3)},
    {KEY_F(4), pc::F(4)},      {KEY_F(5), pc::F(5)},        {KEY_F(6), pc::F(6)},
    {KEY_F(7), pc::F(7)},      {KEY_F(8), pc::F(8)},        {KEY_F(9), pc::F(9)},
    {KEY_F(10), pc::F(10)},
};

}  // namespace

std::optional<uint16_t> PcKeyOfTerminal(bool isFunctionKey, uint32_t code) {
  // The flag is needed because the two number ranges overlap: 259 is KEY_UP in curses but also the
  // character U+0103.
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
  // Control codes not matched above are dropped before the conversion.
  if (code < 32) return std::nullopt;
  const int pc = cp437::FromUnicode(static_cast<char32_t>(code));
  // 0 is refused along with failures, since a low byte of 0 marks an extended key when the buffer
  // is read.
  if (pc <= 0) return std::nullopt;
  return static_cast<uint16_t>(pc);
}

}  // namespace platform::terminal
