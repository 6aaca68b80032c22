// Curses key codes and typed Unicode characters as PC key codes.
#include "platform/terminal_keys.h"

#include <curses.h>

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace platform::terminal {

namespace {

namespace kb = platform::keyboard;

constexpr uint16_t Extended(uint8_t scan) { return static_cast<uint16_t>(scan << 8); }

struct KeyCode {
  uint32_t curses;
  uint16_t pc;
};

const KeyCode kFunctionKeys[] = {
    {KEY_UP, Extended(kb::kScanUp)},       {KEY_DOWN, Extended(kb::kScanDown)},
    {KEY_LEFT, Extended(kb::kScanLeft)},   {KEY_RIGHT, Extended(kb::kScanRight)},
    {KEY_HOME, Extended(kb::kScanHome)},   {KEY_END, Extended(kb::kScanEnd)},
    {KEY_DC, Extended(kb::kScanDelete)},   {KEY_IC, Extended(82)},
    {KEY_PPAGE, Extended(73)},             {KEY_NPAGE, Extended(81)},
    {KEY_A1, Extended(kb::kScanHome)},     {KEY_C1, Extended(kb::kScanEnd)},
    {KEY_ENTER, kb::kEnter},               {KEY_BACKSPACE, kb::kBackspace},
    {static_cast<uint32_t>(KEY_F(1)), Extended(59)},  {static_cast<uint32_t>(KEY_F(2)), Extended(60)},
    {static_cast<uint32_t>(KEY_F(3)), Extended(61)},  {static_cast<uint32_t>(KEY_F(4)), Extended(62)},
    {static_cast<uint32_t>(KEY_F(5)), Extended(63)},  {static_cast<uint32_t>(KEY_F(6)), Extended(64)},
    {static_cast<uint32_t>(KEY_F(7)), Extended(65)},  {static_cast<uint32_t>(KEY_F(8)), Extended(66)},
    {static_cast<uint32_t>(KEY_F(9)), Extended(67)},  {static_cast<uint32_t>(KEY_F(10)), Extended(kb::kScanF10)},
};

}  // namespace

std::optional<uint16_t> PcKeyOfTerminal(bool isFunctionKey, uint32_t code) {
  if (isFunctionKey) {
    for (const KeyCode& key : kFunctionKeys) {
      if (key.curses == code) return key.pc;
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

}  // namespace platform::terminal
