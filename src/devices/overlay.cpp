// SPDX-License-Identifier: GPL-2.0-or-later
// The keys' text, "Ready..." read off the graphics screen, and boxes of text in the 8x16 font.
#include "devices/overlay.h"

#include <algorithm>

#include "devices/screen_text.h"
#include "pc/console.h"
#include "pc/font.h"

namespace devices::overlay {

namespace {

// Builds the key help as text lines, finds the jump prompt by recognising characters in the
// frame's pixels, and sizes and paints text boxes in a caller's picture. The functions share
// constants but no changing state. A box is first sized by BoxAround and then painted by DrawBox,
// which must get the same lines and scale: it places glyphs from them and checks only the box
// against the canvas.
constexpr std::string_view kGameKeys[] = {
    "                          The keys",
    "",
    "Menus       type a choice's number, then Enter",
    "Ready...    any key starts the jump; Esc gives it up",
    "In-run      Up takes off: about 7 m before the edge",
    "Flight      Left raises the body, Right lowers it",
    "Landing     T telemark, R on both feet: press it late",
    "+ -         the slowing rate up, down",
    "F10         gives up the jump and the competition",
    "Pause       holds the game until the next key",
};
constexpr std::string_view kLastLine = "              Any key goes back to the game.";

constexpr std::string_view kReady = "Ready...";

}  // namespace

std::vector<std::string> HelpLines(const std::vector<std::string_view>& deviceKeys) {
  std::vector<std::string> lines(std::begin(kGameKeys), std::end(kGameKeys));
  for (std::string_view line : deviceKeys) lines.emplace_back(line);
  lines.emplace_back();
  lines.emplace_back(kLastLine);
  // Cuts long lines but leaves short ones unpadded, so BoxAround's width follows the longest text.
  for (std::string& line : lines) line.resize(std::min<size_t>(line.size(), kHelpWidth));
  return lines;
}

bool WaitsAtReady(const pc::DisplayState& display) {
  if (!display.graphicsMode || display.frameBuffer == nullptr) return false;
  constexpr int kColumns = pc::console::kGraphicsColumns;
  for (int row = 0; row < pc::console::kGraphicsRows; ++row) {
    // Stops at the last column from which the whole prompt still fits in the row, so no cell past
    // the right edge is read.
    for (int column = 0; column + static_cast<int>(kReady.size()) <= kColumns; ++column) {
      size_t matched = 0;
      while (matched < kReady.size() &&
             text::RecognisedCell(display.frameBuffer, column + static_cast<int>(matched), row) ==
                 static_cast<uint8_t>(kReady[matched])) {
        ++matched;
      }
      if (matched == kReady.size()) return true;
    }
  }
  return false;
}

Box BoxAround(const std::vector<std::string>& lines, int scale, int centreX, int centreY) {
  size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  Box box;
  // Three lines, the longest of 10 characters, at scale 2 give (10 + 2) * 8 * 2 = 192 by (3 * 16 +
  // 16) * 2 = 128 pixels.
  box.width = (static_cast<int>(longest) + 2) * 8 * scale;
  box.height = (static_cast<int>(lines.size()) * 16 + 16) * scale;
  box.x = centreX - box.width / 2;
  box.y = centreY - box.height / 2;
  return box;
}

bool DrawBox(const Canvas& canvas, const Box& box, const std::vector<std::string>& lines,
             int scale) {
  // Tested before the first pixel is written, so a refused box leaves the picture untouched.
  if (box.x < 0 || box.y < 0 || box.x + box.width > canvas.width ||
      box.y + box.height > canvas.height) {
    return false;
  }
  for (int y = box.y; y < box.y + box.height; ++y) {
    std::fill_n(canvas.pixels + static_cast<size_t>(y) * canvas.pitch + box.x, box.width,
                kBoxColour);
  }
  for (size_t n = 0; n < lines.size(); ++n) {
    const int top = box.y + (8 + static_cast<int>(n) * 16) * scale;
    for (size_t i = 0; i < lines[n].size(); ++i) {
      // Through unsigned char, since codes above 127 could otherwise become negative indexes.
      const auto code = static_cast<unsigned char>(lines[n][i]);
      const int left = box.x + (8 + static_cast<int>(i) * 8) * scale;
      for (int line = 0; line < 16 * scale; ++line) {
        uint32_t* row = canvas.pixels + static_cast<size_t>(top + line) * canvas.pitch + left;
        const uint8_t bits = pc::font::kGlyphs8x16[code][line / scale];
        for (int dx = 0; dx < 8 * scale; ++dx) {
          // The top bit is the leftmost pixel. At scale 2, dx 0 and 1 both test 0x80, and 14 and
          // 15 test 0x01; clear bits keep the box colour.
          if (bits & (0x80 >> (dx / scale))) row[dx] = kBoxText;
        }
      }
    }
  }
  return true;
}

}  // namespace devices::overlay
