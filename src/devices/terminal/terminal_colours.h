// SPDX-License-Identifier: GPL-2.0-or-later
// The emulated PC's colours in a terminal: the text colours as ANSI numbers, and the picture's
// 24-bit colours either as they are or as the nearest of the xterm 256, whichever the terminal
// takes.
#pragma once
#include <cstdint>
#include <string>

namespace devices::terminal {

constexpr int Red(uint32_t rgb) { return static_cast<int>(rgb >> 16 & 0xFF); }
constexpr int Green(uint32_t rgb) { return static_cast<int>(rgb >> 8 & 0xFF); }
constexpr int Blue(uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }

// The ANSI colour number (0..7) of a PC colour's low three bits: the PC counts blue, green,
// red from bit 0 up, the terminal red, green, blue.
constexpr int AnsiColour(int pcColour) {
  constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[pcColour & 7];
}

// The nearest colour of the xterm 256-colour palette, among its 6x6x6 cube and grey ramp
// (16..255: the 16 colours below are the terminal's theme, not fixed): nearest by the CIE94
// colour difference, and a colour with a visible hue keeps one, so that a dark green forest
// does not turn grey.
int Nearest256(uint32_t rgb);

// The curses colour number of PC text colour 0..15: its ANSI colour (the bright ones 8..15).
// A direct-colour terminal (terminfo's RGB flag, 2^24 colours) reads numbers from 8 up as
// 0xRRGGBB: there the bright colours are the PC's own RGB.
int CursesColour(int pcColour, bool directColour);

enum class ColourDepth { TrueColour, Colours256 };
// True colour when COLORTERM says so ("truecolor" or "24bit") or terminfo does (the RGB or Tc
// flag, or 2^24 colours); 256 colours otherwise.
ColourDepth ChooseColourDepth(const char* colourTerm, bool terminfoTrueColour);
// The escape sequence that sets the foreground and background of one cell.
std::string CellColours(uint32_t top, uint32_t bottom, ColourDepth depth);

}  // namespace devices::terminal
