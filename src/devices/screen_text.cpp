// SPDX-License-Identifier: GPL-2.0-or-later
// Turns the emulated screen into text for logs, tests and the terminal after a run.
#include "devices/screen_text.h"

#include <algorithm>
#include <unordered_map>

#include "devices/cp437.h"
#include "pc/console.h"
#include "pc/font.h"
#include "pc/vga.h"

namespace devices::text {

namespace {

// Reads the emulated screen back as UTF-8 lines. Text cells already hold character codes, while a
// graphics screen is cut into 8x8 blocks whose pixels are looked up among the font's glyphs. Both
// sides of that lookup must pack their bits alike: the top row goes in the highest byte and the
// leftmost pixel in its highest bit. The table of patterns is built on first use and then shared
// by every lookup.
uint64_t PackGlyph(const uint8_t rows[8]) {
  uint64_t packed = 0;
  for (int y = 0; y < 8; ++y) packed = (packed << 8) | rows[y];
  return packed;
}

// Every non-blank 8x8 glyph's bit pattern, with the lowest code that draws it.
const std::unordered_map<uint64_t, uint8_t>& GlyphsByPattern() {
  static const std::unordered_map<uint64_t, uint8_t> patterns = [] {
    std::unordered_map<uint64_t, uint8_t> map;
    // Counting down lets a lower code overwrite a higher one with the same pattern.
    for (int code = 255; code >= 0; --code) {
      uint64_t packed = PackGlyph(pc::font::kGlyphs8x8[code]);
      // Solid glyphs are left out as well as blank ones: a block of a single colour cannot tell
      // ink from background.
      if (packed != 0 && packed != ~uint64_t{0}) map[packed] = static_cast<uint8_t>(code);
    }
    return map;
  }();
  return patterns;
}

struct Match {
  bool found = false;
  uint8_t code = ' ';
  bool blackBackground = false;
};

Match MatchPattern(uint64_t pattern, uint8_t background) {
  const auto& patterns = GlyphsByPattern();
  auto hit = patterns.find(pattern);
  if (hit == patterns.end()) return {};
  return {true, hit->second, background == 0};
}

}  // namespace

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string TextRowUtf8(const pc::TextCell* cells, int row) {
  std::string text;
  for (int x = 0; x < pc::console::kTextColumns; ++x)
    text.push_back(static_cast<char>(cells[row * pc::console::kTextColumns + x].character));
  // Conversion waits until the row is complete, as one code can become several UTF-8 bytes.
  return cp437::ToUtf8(text);
}

// Takes the top left pixel's colour as `first` and the first differing one as `second`. A third
// colour, a block of one colour or an unknown pattern gives a space.
uint8_t RecognisedCell(const uint8_t* frameBuffer, int column, int row) {
  const uint8_t* origin = frameBuffer + row * 8 * pc::vga::kScreenWidth + column * 8;
  uint8_t first = origin[0], second = first;
  bool haveSecond = false;
  uint64_t firstPattern = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      uint8_t pixel = origin[y * pc::vga::kScreenWidth + x];
      if (pixel != first && !haveSecond) {
        second = pixel;
        haveSecond = true;
      }
      if (pixel != first && pixel != second) return ' ';
      firstPattern = (firstPattern << 1) | (pixel == first ? 1 : 0);
    }
  }
  if (!haveSecond) return ' ';
  Match asFirst = MatchPattern(firstPattern, second);
  // Either colour may be the ink, so the inverted pattern is tried too, with the colours' roles
  // swapped.
  Match asSecond = MatchPattern(~firstPattern, first);
  if (asFirst.found && asSecond.found) {
    // When both readings are glyphs, the one on background colour 0 wins; if neither background is
    // 0, the lower code does.
    if (asFirst.blackBackground != asSecond.blackBackground)
      return asFirst.blackBackground ? asFirst.code : asSecond.code;
    return std::min(asFirst.code, asSecond.code);
  }
  if (asFirst.found) return asFirst.code;
  if (asSecond.found) return asSecond.code;
  return ' ';
}

// Both modes give kTextRows rows, with trailing spaces kept; only the number of columns differs.
std::vector<std::string> ScreenRows(const pc::DisplayState& display) {
  std::vector<std::string> rows;
  for (int row = 0; row < pc::console::kTextRows; ++row) {
    if (!display.graphicsMode) {
      rows.push_back(TextRowUtf8(display.cells, row));
      continue;
    }
    std::string text;
    for (int column = 0; column < pc::console::kGraphicsColumns; ++column)
      text.push_back(static_cast<char>(RecognisedCell(display.frameBuffer, column, row)));
    rows.push_back(cp437::ToUtf8(text));
  }
  return rows;
}

std::string SnapshotBlock(int number, const pc::DisplayState& display) {
  std::string block =
      "=== " + std::to_string(number) + (display.graphicsMode ? " graphics\n" : " text\n");
  for (const std::string& row : ScreenRows(display)) block += row + "\n";
  return block;
}

std::string FinalTextScreen(const pc::TextCell* cells) {
  std::string screen;
  for (int row = 0; row < pc::console::kTextRows; ++row) {
    std::string text = TrimRight(TextRowUtf8(cells, row));
    // Blank rows are dropped wherever they stand, so the lines between two paragraphs disappear
    // too.
    if (!text.empty()) screen += text + "\n";
  }
  return screen;
}

}  // namespace devices::text
