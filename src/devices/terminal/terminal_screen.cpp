// SPDX-License-Identifier: GPL-2.0-or-later
// Turning the emulated screen into terminal characters: the text, the shrunk picture and its
// captions, and the escapes that paint them.
#include "devices/terminal/terminal_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "devices/cp437.h"
#include "devices/screen_picture.h"
#include "devices/screen_text.h"
#include "pc/font.h"
#include "pc/vga.h"

namespace devices::terminal {

namespace {

int Distance(uint32_t a, uint32_t b) {
  return std::abs(Red(a) - Red(b)) + std::abs(Green(a) - Green(b)) + std::abs(Blue(a) - Blue(b));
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

// Where the top-left pixel of an 8x8 character cell stands in the frame buffer.
int CellOffset(int column, int row) {
  return row * kCellPixels * pc::vga::kScreenWidth + column * kCellPixels;
}

// The palette indices of a character in its 8x8 cell: of a pixel of the glyph, and of one
// beside it (the same for a blank).
struct GlyphIndices {
  uint8_t foreground = 0, background = 0;
};
GlyphIndices IndicesOf(const uint8_t* origin, uint8_t code) {
  GlyphIndices indices;
  bool haveForeground = false, haveBackground = false;
  for (int y = 0; y < kCellPixels; ++y) {
    for (int x = 0; x < kCellPixels; ++x) {
      const uint8_t pixel = origin[y * pc::vga::kScreenWidth + x];
      const bool set = pc::font::kGlyphs8x8[code][y] & (0x80 >> x);
      if (set && !haveForeground) indices.foreground = pixel;
      if (!set && !haveBackground) indices.background = pixel;
      haveForeground = haveForeground || set;
      haveBackground = haveBackground || !set;
    }
  }
  if (!haveForeground) indices.foreground = indices.background;
  if (!haveBackground) indices.background = indices.foreground;
  return indices;
}

// One run of text on the graphics screen: the codes of text row `row` from column `first` up
// to `end`, words with single blanks between them.
struct Caption {
  int row, first, end;
};

// Text has a letter or a digit. A run of nothing but lines and blocks (a pole that reads as
// a half block, an edge as an underscore) is a part of the picture and is shrunk with it.
bool HasLetterOrDigit(const uint8_t* first, const uint8_t* end) {
  return std::any_of(first, end, [](uint8_t code) {
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
           (code >= 'a' && code <= 'z') || (code >= 0x80 && code <= 0xA5);  // accented letters
  });
}

std::vector<Caption> FindCaptions(const uint8_t* frameBuffer, std::vector<uint8_t>& codes) {
  std::vector<Caption> captions;
  codes.assign(pc::console::kGraphicsRows * pc::console::kGraphicsColumns, ' ');
  for (int row = 0; row < pc::console::kGraphicsRows; ++row) {
    uint8_t* line = &codes[static_cast<size_t>(row) * pc::console::kGraphicsColumns];
    for (int column = 0; column < pc::console::kGraphicsColumns; ++column) {
      line[column] = text::RecognisedCell(frameBuffer, column, row);
      if (line[column] == 0) line[column] = ' ';
    }
    for (int column = 0; column < pc::console::kGraphicsColumns;) {
      if (line[column] == ' ') {
        ++column;
        continue;
      }
      int end = column + 1;
      while (
          end < pc::console::kGraphicsColumns &&
          (line[end] != ' ' || (end + 1 < pc::console::kGraphicsColumns && line[end + 1] != ' '))) {
        ++end;
      }
      if (HasLetterOrDigit(line + column, line + end)) {
        captions.push_back({row, column, end});
      } else {
        std::fill(line + column, line + end, ' ');  // a piece of the picture: it stays one
      }
      column = end;
    }
  }
  return captions;
}

// The cell row that carries a text row's letters: the one through the text's middle.
int LetterRow(int textRow, const GraphicsLayout& layout) {
  return (textRow * kCellPixels + kCellPixels / 2) * (layout.height / 2) / pc::vga::kScreenHeight;
}

// The screen with every character of the captions painted over in its background colour, so
// that no block of a glyph shows in the picture beside the caption's letters.
std::vector<uint8_t> WithoutCaptions(const uint8_t* frameBuffer,
                                     const std::vector<uint8_t>& codes) {
  std::vector<uint8_t> erased(frameBuffer, frameBuffer + pc::vga::kVisibleBytes);
  for (int row = 0; row < pc::console::kGraphicsRows; ++row) {
    for (int column = 0; column < pc::console::kGraphicsColumns; ++column) {
      const uint8_t code = codes[static_cast<size_t>(row) * pc::console::kGraphicsColumns + column];
      if (code == ' ') continue;
      const uint8_t background = IndicesOf(frameBuffer + CellOffset(column, row), code).background;
      uint8_t* origin = erased.data() + CellOffset(column, row);
      for (int y = 0; y < kCellPixels; ++y) {
        std::fill_n(origin + y * pc::vga::kScreenWidth, kCellPixels, background);
      }
    }
  }
  return erased;
}

// The caption letter after letter from where its first letter stands, each in its own colours.
void WriteCaption(const Caption& caption, const std::vector<uint8_t>& codes,
                  const uint8_t* frameBuffer, const picture::Colours& colours,
                  const GraphicsLayout& layout, std::vector<GraphicsCell>& cells) {
  const int start = caption.first * kCellPixels * layout.width / pc::vga::kScreenWidth;
  const size_t rowStart = static_cast<size_t>(LetterRow(caption.row, layout)) * layout.width;
  for (int at = caption.first; at < caption.end && start + at - caption.first < layout.width;
       ++at) {
    const uint8_t code =
        codes[static_cast<size_t>(caption.row) * pc::console::kGraphicsColumns + at];
    const GlyphIndices indices = IndicesOf(frameBuffer + CellOffset(at, caption.row), code);
    cells[rowStart + start + at - caption.first] = {
        CellCharacter(code), colours[indices.foreground], colours[indices.background]};
  }
}

}  // namespace

std::vector<GraphicsCell> GraphicsCells(const uint8_t* frameBuffer, const uint8_t* palette,
                                        const GraphicsLayout& layout) {
  const picture::Colours colours = picture::PaletteColours(palette);
  std::vector<uint8_t> codes;
  const std::vector<Caption> captions = FindCaptions(frameBuffer, codes);
  const std::vector<uint32_t> pixels =
      Shrink(WithoutCaptions(frameBuffer, codes).data(), colours, layout.width, layout.height);
  const int rows = layout.height / 2;
  std::vector<GraphicsCell> cells(static_cast<size_t>(layout.width) * rows);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < layout.width; ++column) {
      GraphicsCell& cell = cells[static_cast<size_t>(row) * layout.width + column];
      cell.foreground = pixels[static_cast<size_t>(2 * row) * layout.width + column];
      cell.background = pixels[static_cast<size_t>(2 * row + 1) * layout.width + column];
    }
  }
  for (const Caption& caption : captions) {
    WriteCaption(caption, codes, frameBuffer, colours, layout, cells);
  }
  return cells;
}

std::string MoveTo(int row, int column) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

std::string ChangedCells(const GraphicsLayout& layout, const std::vector<GraphicsCell>& cells,
                         std::vector<GraphicsCell>& shown, ColourDepth depth) {
  const bool fresh = shown.size() != cells.size();
  if (fresh) shown.assign(cells.size(), {});
  std::string out;
  std::string colours;
  for (int row = 0; row < layout.height / 2; ++row) {
    bool placed = false;
    for (int column = 0; column < layout.width; ++column) {
      const size_t at = static_cast<size_t>(row) * layout.width + column;
      const GraphicsCell& cell = cells[at];
      if (!fresh && shown[at] == cell) {
        placed = false;
        continue;
      }
      shown[at] = cell;
      if (!placed) out += MoveTo(layout.row + row, layout.column + column);
      placed = true;
      const std::string cellColours = CellColours(cell.foreground, cell.background, depth);
      if (cellColours != colours) out += cellColours;
      colours = cellColours;
      out += Utf8(cell.character);
    }
  }
  if (!out.empty()) out += "\x1b[0m";
  return out;
}

std::vector<std::string> TooSmallMessage(int columns, int rows, int neededColumns, int neededRows) {
  char size[80];
  std::snprintf(size, sizeof size, "needs %dx%d, this one is %dx%d.", neededColumns, neededRows,
                columns, rows);
  std::vector<std::string> lines = {"The terminal is too small:", size, "Please make it larger."};
  for (std::string& line : lines) {
    if (static_cast<int>(line.size()) > columns)
      line.resize(static_cast<size_t>(std::max(columns, 0)));
  }
  return lines;
}

}  // namespace devices::terminal
