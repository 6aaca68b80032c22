// SPDX-License-Identifier: GPL-2.0-or-later
// What the browser device asks of its page (src/devices/browser/page/skyleap.js): keys typed,
// sleeps in the browser's event loop, the picture, the screen's text, the speaker, the end.
#pragma once
#include <cstdint>
#include <string>

namespace devices::page {

// What the page saw of the keyboard, in order.
struct KeyEvent {
  enum Kind : int32_t { None, PcKey, Character, Release, ReleaseAll, Break, Pause, Help };
  int32_t kind = None;
  int32_t value = 0;        // PcKey: the PC's code; Character: a Unicode character
  int32_t physicalKey = 0;  // PcKey, Character, Release: the page's number for the key
};

// The next key event the page has queued; false when there is none.
bool NextKey(KeyEvent& event);
// Gives the browser its event loop back for `milliseconds`, or until a key arrives. Returns
// how long of that the page held the game (a question of its own was open), in milliseconds.
double Sleep(double milliseconds);
// The picture of a retrace: `pixels` in the canvas's byte order (red, green, blue, alpha), of
// which the rows [firstRow, endRow) changed.
void Picture(const uint32_t* pixels, int width, int height, int firstRow, int endRow);
// The text screen's cursor: the underline the page blinks over cell (column, row), 0-based, in
// its colour 0xRRGGBB.
void Cursor(bool visible, int column, int row, uint32_t colour);
// The screen's 25 rows in UTF-8, one line each.
void ScreenText(const std::string& utf8);
// What the page shows outside the game's own screen: the keys over the picture (`helpUtf8`,
// a line each; empty: none) and `hint` in its status line (empty: none).
void Overlays(const std::string& helpUtf8, const std::string& hint);
// Speaker: hertz > 0 sounds, 0 is silence.
void Tone(int hertz);
// The program ends: returns once the page has kept the records the game saved.
void Finished();

}  // namespace devices::page
