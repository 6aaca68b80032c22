// Turning the emulated screen into terminal characters and colours.
#include "platform/terminal_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/sdl_screen.h"
#include "platform/vga.h"

namespace platform::terminal {

namespace {

// Turns a palettised frame or text cell codes into what a terminal can print. For graphics,
// FitGraphics picks a pixel size and position, ShrinkScreen averages the frame buffer down to that
// size, and CellColours packs two vertically adjacent pixels into one escape sequence, through
// Nearest256 when the terminal lacks true colour. For text, CellText maps a code to a printable
// UTF-8 string. The functions share no mutable state; colours travel between them as 0xRRGGBB
// values.
int Red(uint32_t rgb) { return static_cast<int>(rgb >> 16 & 0xFF); }
int Green(uint32_t rgb) { return static_cast<int>(rgb >> 8 & 0xFF); }
int Blue(uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }

// Sum of the three channel differences, from 0 for equal colours to 765 for black against white.
int Distance(uint32_t a, uint32_t b) {
  return std::abs(Red(a) - Red(b)) + std::abs(Green(a) - Green(b)) +
         std::abs(Blue(a) - Blue(b));
}

// The leading byte tells the sequence length and each following byte carries six bits: U+2588
// becomes E2 96 88.
void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A detail must stand out this much from the block's mean, and cover at most a quarter of it.
constexpr int kDetailContrast = 160;

// Averages the block, then looks for a small feature that the average would wash out. One white
// pixel in a 4x4 black block gives a mean of 15 per channel; white lies 720 from it and covers 1
// of 16 pixels, so white is returned. The block must hold at least one pixel, since the sums are
// divided by its area.
uint32_t ShrinkBlock(const uint32_t* colours, const uint8_t* frameBuffer, int x0, int x1, int y0,
                     int y1) {
  long sum[3] = {0, 0, 0};
  const long count = static_cast<long>(x1 - x0) * (y1 - y0);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint32_t c = colours[frameBuffer[y * vga::kScreenWidth + x]];
      sum[0] += Red(c);
      sum[1] += Green(c);
      sum[2] += Blue(c);
    }
  }
  const uint32_t mean = static_cast<uint32_t>(sum[0] / count) << 16 |
                        static_cast<uint32_t>(sum[1] / count) << 8 |
                        static_cast<uint32_t>(sum[2] / count);
  uint8_t detail = 0;
  // Starting below zero makes the first pixel the candidate even when it equals the mean.
  int contrast = -1;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint8_t index = frameBuffer[y * vga::kScreenWidth + x];
      const int d = Distance(colours[index], mean);
      if (d > contrast) {
        contrast = d;
        detail = index;
      }
    }
  }
  if (contrast < kDetailContrast) return mean;
  // Coverage counts the palette index, so another index with the same colour does not add to it.
  long covered = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) covered += frameBuffer[y * vga::kScreenWidth + x] == detail;
  }
  return covered * 4 <= count ? colours[detail] : mean;
}

constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

// A tie keeps the lower level: 115 is 20 away from both 95 and 135 and yields index 1.
int NearestCubeLevel(int v) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    if (std::abs(kCubeLevels[i] - v) < std::abs(kCubeLevels[best] - v)) best = i;
  }
  return best;
}

uint32_t Rgb(int r, int g, int b) {
  return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
         static_cast<uint32_t>(b);
}

// Returns the parameters without the escape prefix or final "m", so that CellColours can join two
// of them in one sequence.
std::string ColourCode(bool foreground, uint32_t rgb, ColourDepth depth) {
  char code[32];
  if (depth == ColourDepth::TrueColour) {
    std::snprintf(code, sizeof code, "%d;2;%d;%d;%d", foreground ? 38 : 48, Red(rgb), Green(rgb),
                  Blue(rgb));
  } else {
    std::snprintf(code, sizeof code, "%d;5;%d", foreground ? 38 : 48, Nearest256(rgb));
  }
  return code;
}

}  // namespace

// Besides the codes below 0x20, DEL and the range 0x80 to 0x9F count as controls. The test is made
// on the Unicode value, after the conversion.
char32_t CellCharacter(uint8_t code) {
  const char32_t c = cp437::ToUnicode(code);
  const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
  return control ? U' ' : c;  // a control byte never reaches the terminal
}

std::string CellText(uint8_t code) {
  std::string text;
  AppendUtf8(CellCharacter(code), text);
  return text;
}

// Sizes are in pixels, one per column and two per row, in a 4:3 shape. With 80 columns and 24
// rows, the row limit gives width 64 and height 48, placed at column 8, row 0. When the terminal
// is too small, the function returns before computing any of these.
GraphicsLayout FitGraphics(int terminalColumns, int terminalRows) {
  GraphicsLayout layout;
  layout.fits = terminalColumns >= kMinGraphicsColumns && terminalRows >= kMinGraphicsRows;
  if (!layout.fits) return layout;
  layout.width = std::min({terminalColumns, terminalRows * 2 * 4 / 3, vga::kScreenWidth});
  // Clearing the low bit keeps the height even, so that the last text row has both its pixels.
  layout.height = std::min(layout.width * 3 / 4, terminalRows * 2) & ~1;
  layout.column = (terminalColumns - layout.width) / 2;
  layout.row = (terminalRows - layout.height / 2) / 2;
  return layout;
}

std::vector<uint32_t> ShrinkScreen(const uint8_t* frameBuffer, const uint8_t* palette, int width,
                                   int height) {
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = screen::PaletteColour(palette, static_cast<uint8_t>(i));
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int ty = 0; ty < height; ++ty) {
    const int y0 = ty * vga::kScreenHeight / height;
    // Neighbouring blocks share their boundaries, so a shrunk picture skips no source line. The
    // minimum of one line keeps the block from being empty when the target is larger than the
    // source.
    const int y1 = std::max(y0 + 1, (ty + 1) * vga::kScreenHeight / height);
    for (int tx = 0; tx < width; ++tx) {
      const int x0 = tx * vga::kScreenWidth / width;
      const int x1 = std::max(x0 + 1, (tx + 1) * vga::kScreenWidth / width);
      pixels[static_cast<size_t>(ty) * width + tx] =
          ShrinkBlock(colours, frameBuffer, x0, x1, y0, y1);
    }
  }
  return pixels;
}

// Tries the 6x6x6 cube and the grey ramp and takes the closer, the cube on a tie. For 128,128,128
// the cube offers 135 (entry 102, distance 21) and the ramp offers 128 exactly (step 12), so the
// result is 244.
int Nearest256(uint32_t rgb) {
  const int r = NearestCubeLevel(Red(rgb)), g = NearestCubeLevel(Green(rgb)),
            b = NearestCubeLevel(Blue(rgb));
  const int cube = 16 + 36 * r + 6 * g + b;
  const uint32_t cubeColour = Rgb(kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]);
  const int average = (Red(rgb) + Green(rgb) + Blue(rgb)) / 3;
  const int step = std::clamp((average - 8 + 5) / 10, 0, 23);  // greys 8, 18, ..., 238
  const int greyLevel = 8 + 10 * step;
  const uint32_t greyColour = Rgb(greyLevel, greyLevel, greyLevel);
  return Distance(greyColour, rgb) < Distance(cubeColour, rgb) ? 232 + step : cube;
}

// The upper pixel becomes the foreground and the lower one the background, which suits a glyph
// that fills the upper half of the cell.
std::string CellColours(uint32_t top, uint32_t bottom, ColourDepth depth) {
  return "\x1b[" + ColourCode(true, top, depth) + ";" + ColourCode(false, bottom, depth) + "m";
}

std::vector<std::string> TooSmallMessage(int columns, int rows, int neededColumns,
                                         int neededRows) {
  char size[80];
  std::snprintf(size, sizeof size, "needs %dx%d, this one is %dx%d.", neededColumns, neededRows,
                columns, rows);
  std::vector<std::string> lines = {"The terminal is too small:", size,
                                    "Please make it larger."};
  for (std::string& line : lines) {
    // A line is cut to the terminal's width so that it cannot wrap; a negative width counts as
    // zero and leaves empty lines.
    if (static_cast<int>(line.size()) > columns) line.resize(static_cast<size_t>(std::max(columns, 0)));
  }
  return lines;
}

}  // namespace platform::terminal
