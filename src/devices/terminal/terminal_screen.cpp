// Turning the emulated screen into terminal characters and colours.
#include "devices/terminal/terminal_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "devices/cp437.h"
#include "pc/font.h"
#include "devices/screen_text.h"
#include "devices/screen_picture.h"
#include "pc/vga.h"

namespace devices::terminal {

namespace {

int Red(uint32_t rgb) { return static_cast<int>(rgb >> 16 & 0xFF); }
int Green(uint32_t rgb) { return static_cast<int>(rgb >> 8 & 0xFF); }
int Blue(uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }

int Distance(uint32_t a, uint32_t b) {
  return std::abs(Red(a) - Red(b)) + std::abs(Green(a) - Green(b)) +
         std::abs(Blue(a) - Blue(b));
}

// A detail must stand out this much from the block's mean, and cover at most a quarter of it.
constexpr int kDetailContrast = 160;

uint32_t ShrinkBlock(const picture::Colours& colours, const uint8_t* frameBuffer, int x0, int x1,
                     int y0, int y1) {
  long sum[3] = {0, 0, 0};
  const long count = static_cast<long>(x1 - x0) * (y1 - y0);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint32_t c = colours[frameBuffer[y * pc::vga::kScreenWidth + x]];
      sum[0] += Red(c);
      sum[1] += Green(c);
      sum[2] += Blue(c);
    }
  }
  const uint32_t mean = static_cast<uint32_t>(sum[0] / count) << 16 |
                        static_cast<uint32_t>(sum[1] / count) << 8 |
                        static_cast<uint32_t>(sum[2] / count);
  uint8_t detail = 0;
  int contrast = -1;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint8_t index = frameBuffer[y * pc::vga::kScreenWidth + x];
      const int d = Distance(colours[index], mean);
      if (d > contrast) {
        contrast = d;
        detail = index;
      }
    }
  }
  if (contrast < kDetailContrast) return mean;
  long covered = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) covered += frameBuffer[y * pc::vga::kScreenWidth + x] == detail;
  }
  return covered * 4 <= count ? colours[detail] : mean;
}

std::vector<uint32_t> Shrink(const uint8_t* frameBuffer, const picture::Colours& colours, int width,
                             int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int ty = 0; ty < height; ++ty) {
    const int y0 = ty * pc::vga::kScreenHeight / height;
    const int y1 = std::max(y0 + 1, (ty + 1) * pc::vga::kScreenHeight / height);
    for (int tx = 0; tx < width; ++tx) {
      const int x0 = tx * pc::vga::kScreenWidth / width;
      const int x1 = std::max(x0 + 1, (tx + 1) * pc::vga::kScreenWidth / width);
      pixels[static_cast<size_t>(ty) * width + tx] =
          ShrinkBlock(colours, frameBuffer, x0, x1, y0, y1);
    }
  }
  return pixels;
}

constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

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

char32_t CellCharacter(uint8_t code) {
  const char32_t c = cp437::ToUnicode(code);
  const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
  return control ? U' ' : c;  // a control byte never reaches the terminal
}

std::string CellText(uint8_t code) { return Utf8(CellCharacter(code)); }

std::string Utf8(char32_t character) {
  std::string text;
  cp437::AppendUtf8(text, character);
  return text;
}

GraphicsLayout FitGraphics(int terminalColumns, int terminalRows) {
  GraphicsLayout layout;
  layout.fits = terminalColumns >= kMinGraphicsColumns && terminalRows >= kMinGraphicsRows;
  if (!layout.fits) return layout;
  layout.width = std::min({terminalColumns, terminalRows * 2 * 4 / 3, pc::vga::kScreenWidth});
  layout.height = std::min(layout.width * 3 / 4, terminalRows * 2) & ~1;
  layout.column = (terminalColumns - layout.width) / 2;
  layout.row = (terminalRows - layout.height / 2) / 2;
  return layout;
}

std::vector<uint32_t> ShrinkScreen(const uint8_t* frameBuffer, const uint8_t* palette, int width,
                                   int height) {
  return Shrink(frameBuffer, picture::PaletteColours(palette), width, height);
}

namespace {

constexpr int kCellPixels = 8;

// The colours of an 8x8 character cell: of a pixel of the glyph, and of one beside it.
void GlyphColours(const uint8_t* frameBuffer, const picture::Colours& colours, uint8_t code,
                  int column, int row, GraphicsCell& cell) {
  bool haveForeground = false, haveBackground = false;
  for (int y = 0; y < kCellPixels; ++y) {
    for (int x = 0; x < kCellPixels; ++x) {
      const uint8_t pixel =
          frameBuffer[(row * kCellPixels + y) * pc::vga::kScreenWidth + column * kCellPixels + x];
      const bool set = pc::font::kGlyphs8x8[code][y] & (0x80 >> x);
      if (set && !haveForeground) cell.foreground = colours[pixel];
      if (!set && !haveBackground) cell.background = colours[pixel];
      haveForeground = haveForeground || set;
      haveBackground = haveBackground || !set;
    }
  }
}

}  // namespace

std::vector<GraphicsCell> GraphicsCells(const uint8_t* frameBuffer, const uint8_t* palette,
                                        const GraphicsLayout& layout) {
  const picture::Colours colours = picture::PaletteColours(palette);
  const std::vector<uint32_t> pixels = Shrink(frameBuffer, colours, layout.width, layout.height);
  const int rows = layout.height / 2;
  std::vector<GraphicsCell> cells(static_cast<size_t>(layout.width) * rows);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < layout.width; ++column) {
      GraphicsCell& cell = cells[static_cast<size_t>(row) * layout.width + column];
      cell.foreground = pixels[static_cast<size_t>(2 * row) * layout.width + column];
      cell.background = pixels[static_cast<size_t>(2 * row + 1) * layout.width + column];
    }
  }
  for (int row = 0; row < pc::console::kGraphicsRows; ++row) {
    const int cellRow = (row * kCellPixels + kCellPixels / 2) * layout.height / pc::vga::kScreenHeight / 2;
    uint8_t codes[pc::console::kGraphicsColumns];
    for (int column = 0; column < pc::console::kGraphicsColumns; ++column) {
      codes[column] = text::RecognisedCell(frameBuffer, column, row);
      if (codes[column] == 0) codes[column] = ' ';
    }
    // A run of text (words with single blanks between them) is written letter after letter
    // from where its first letter stands, so that it reads as text at any size.
    for (int column = 0; column < pc::console::kGraphicsColumns;) {
      if (codes[column] == ' ') {
        ++column;
        continue;
      }
      int end = column + 1;
      while (end < pc::console::kGraphicsColumns &&
             (codes[end] != ' ' || (end + 1 < pc::console::kGraphicsColumns && codes[end + 1] != ' '))) {
        ++end;
      }
      const int start = column * kCellPixels * layout.width / pc::vga::kScreenWidth;
      for (int at = column; at < end && start + at - column < layout.width; ++at) {
        GraphicsCell& cell = cells[static_cast<size_t>(cellRow) * layout.width + start + at - column];
        cell.character = CellCharacter(codes[at]);
        GlyphColours(frameBuffer, colours, codes[at], at, row, cell);
        if (codes[at] == ' ') cell.foreground = cell.background;
      }
      column = end;
    }
  }
  return cells;
}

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
    if (static_cast<int>(line.size()) > columns) line.resize(static_cast<size_t>(std::max(columns, 0)));
  }
  return lines;
}

}  // namespace devices::terminal
