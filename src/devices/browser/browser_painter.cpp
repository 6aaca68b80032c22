// SPDX-License-Identifier: GPL-2.0-or-later
// The page's picture: graphics rows and text cells drawn in the canvas's byte order, handed
// over when they changed; the cursor and the screen's text handed over when they read differently.
#include "devices/browser/browser_painter.h"

#include "devices/browser/page_bridge.h"
#include "devices/screen_text.h"
#include "pc/vga.h"

namespace devices::browser {

namespace {

using pc::DisplayState;
namespace vga = pc::vga;

// The canvas takes bytes red, green, blue, alpha: 0xRRGGBB as a little-endian word so.
constexpr uint32_t CanvasPixel(uint32_t rgb) {
  return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

bool CellsBlink(const DisplayState& display) {
  DisplayState withoutCursor = display;
  withoutCursor.cursorVisible = false;
  return picture::TextScreenBlinks(withoutCursor);
}

}  // namespace

void Painter::Present(const DisplayState& display) {
  const bool modeChanged = display.graphicsMode != screen_.graphicsMode;
  screen_.Take(display);
  dirty_ = true;
  if (display.graphicsMode || modeChanged || realTime_.Now() - lastShown_ >= pc::kFrameMicros) {
    Show();
  }
}

void Painter::ShowStill(const DisplayState& display) {
  screen_.Take(display);
  Show();
  ShowText();
}

void Painter::Refresh() {
  if (screen_.graphicsMode) return;
  const bool turned = PhaseNow().textOn != shownPhase_.textOn;
  if (dirty_ || (turned && CellsBlink(screen_.View()))) Show();
}

int64_t Painter::UntilBlinkTurns(int64_t now) const {
  if (screen_.graphicsMode || !CellsBlink(screen_.View())) return INT64_MAX;
  return picture::NextBlinkTurn(now) - now;
}

// The cursor is not drawn into the picture: the page's painter blinks it over the canvas by
// itself, so that a screen waiting for a key costs the program nothing.
picture::BlinkPhase Painter::PhaseNow() const {
  return {picture::TextBlinkPhaseOn(realTime_.Now()), false};
}

// Draws what changed since the last picture and hands it to the page.
void Painter::Show() {
  const DisplayState now = screen_.View();
  const bool graphics = now.graphicsMode;
  const int width = graphics ? vga::kScreenWidth : picture::kTextWidth;
  const int height = graphics ? vga::kScreenHeight : picture::kTextHeight;
  const bool all = !shownValid_ || shown_.graphicsMode != graphics;
  const Rows changed = graphics ? DrawGraphics(now, all) : DrawText(now, all);
  page::Picture(canvas_.data(), width, height, changed.first, changed.end);
  ShowCursor(now);
  shown_ = screen_;
  shownValid_ = true;
  lastShown_ = realTime_.Now();
  dirty_ = false;
  // Reading the characters off a graphics screen takes a frame's worth of time: it is done
  // when the program waits for a key, the screen then standing still.
  if (!graphics) ShowText();
}

Painter::Rows Painter::DrawGraphics(const DisplayState& now, bool all) {
  Rows changed;
  const bool paletteChanged = all || screen_.palette != shown_.palette;
  if (paletteChanged) {
    colours_ = picture::PaletteColours(now.palette);
    for (uint32_t& colour : colours_) colour = CanvasPixel(colour);
  }
  const DisplayState before = shown_.View();
  for (int row = 0; row < vga::kScreenHeight; ++row) {
    const size_t at = static_cast<size_t>(row) * vga::kScreenWidth;
    if (!paletteChanged &&
        std::equal(now.frameBuffer + at, now.frameBuffer + at + vga::kScreenWidth,
                   before.frameBuffer + at)) {
      continue;
    }
    picture::DrawGraphicsRows(now.frameBuffer, colours_, row, row + 1, canvas_.data());
    changed.Add(row, row + 1);
  }
  return changed;
}

Painter::Rows Painter::DrawText(const DisplayState& now, bool all) {
  Rows changed;
  const DisplayState before = shown_.View();
  const picture::BlinkPhase phase = PhaseNow();
  for (int row = 0; row < picture::kTextRows; ++row) {
    for (int column = 0; column < picture::kTextColumns; ++column) {
      if (!all && !picture::CellChanged(before, shownPhase_, now, phase, row, column)) continue;
      picture::DrawTextCell(now, phase, row, column, text_.data());
      for (int line = 0; line < picture::kGlyphHeight; ++line) {
        const size_t at =
            static_cast<size_t>(row * picture::kGlyphHeight + line) * picture::kTextWidth +
            column * picture::kGlyphWidth;
        for (int x = 0; x < picture::kGlyphWidth; ++x) canvas_[at + x] = CanvasPixel(text_[at + x]);
      }
      changed.Add(row * picture::kGlyphHeight, (row + 1) * picture::kGlyphHeight);
    }
  }
  shownPhase_ = phase;
  return changed;
}

// The screen's rows as text on the page, for screen readers, copying and tests; handed over
// only when it reads differently.
void Painter::ShowText() {
  std::string text;
  for (const std::string& row : text::ScreenRows(screen_.View())) {
    text += text::TrimRight(row);
    text += '\n';
  }
  if (text == pageText_) return;
  page::ScreenText(text);
  pageText_ = std::move(text);
}

void Painter::ShowCursor(const DisplayState& now) {
  const bool visible = !now.graphicsMode && now.cursorVisible;
  const pc::TextCell& cell = now.cells[now.cursorRow * picture::kTextColumns + now.cursorColumn];
  const uint32_t colour = picture::kPcColours[cell.attribute & 0x0F];
  const Cursor cursor{visible, now.cursorColumn, now.cursorRow, colour};
  if (cursor == cursor_) return;
  page::Cursor(visible, now.cursorColumn, now.cursorRow, colour);
  cursor_ = cursor;
}

}  // namespace devices::browser
