// The terminal's keyboard: what curses reads (function keys through the keypad, typed
// characters as Unicode) turned into the PC's key codes.
#pragma once
#include <cstdint>
#include <optional>

namespace devices::terminal {

inline constexpr uint16_t kCtrlC = 3;

// `isFunctionKey` is true when curses returned a KEY_ code, false for a typed character.
// Ctrl-C comes back as kCtrlC (the caller interrupts the program); keys the PC cannot type
// give nothing.
std::optional<uint16_t> PcKeyOfTerminal(bool isFunctionKey, uint32_t code);

}  // namespace devices::terminal
