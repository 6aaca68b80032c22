// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal's keyboard: curses set to hand over every key at once, and what it reads
// (function keys through the keypad, typed characters as Unicode) turned into the PC's key codes.
#pragma once
#include <cstdint>
#include <optional>

namespace devices::terminal {

inline constexpr uint16_t kCtrlC = 3;

// Sets the keyboard of the current curses screen up: raw keys without echo, the keypad's keys
// as KEY_ codes, reads that never block, Esc seen after a short pause.
void SetUpKeyboard();

// `isFunctionKey` is true when curses returned a KEY_ code, false for a typed character.
// Ctrl-C comes back as kCtrlC (the caller interrupts the program); keys the PC cannot type
// give nothing.
std::optional<uint16_t> PcKeyOfTerminal(bool isFunctionKey, uint32_t code);

}  // namespace devices::terminal
