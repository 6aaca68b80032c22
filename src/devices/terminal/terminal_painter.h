// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal's picture under curses: text screens as curses cells in the terminal's colours,
// the graphics screen as half-block characters written straight to the terminal, only the
// cells that changed; what the device says besides (the keys, the Ready hint, the speaker mark);
// and taking the terminal's screen over and giving it back.
#pragma once
#define NCURSES_WIDECHAR 1  // get_wch and cchar_t
#include <curses.h>

#include <cstdint>
#include <string>
#include <vector>

#include "devices/real_time_input.h"
#include "devices/screen_picture.h"
#include "devices/terminal/terminal_colours.h"
#include "devices/terminal/terminal_screen.h"
#include "pc/device.h"

namespace devices::terminal {

// Code page 437 needs Unicode: a terminal in another locale is taken to be UTF-8 all the same.
void ChooseUtf8Locale();

// Writes `bytes` to standard output, past interruptions; stops when the terminal is gone.
void WriteAll(const std::string& bytes);

// Colour pairs for the 16 text colours on the 8 backgrounds. Pair 0 is light grey on black, the
// PC's start-up colours; terminals with only 8 colours show the bright ones in bold.
class TextColours {
 public:
  void SetUp();
  short Pair(int colour, int background) const;
  attr_t Attributes(uint8_t attribute) const;

 private:
  bool sixteen_ = false;
  bool coloured_ = false;
};

class Painter {
 public:
  // Takes the screen of curses `screen` over (its keyboard already set up), with the safety
  // net that gives the terminal back however the program ends.
  Painter(SCREEN* screen, const RealTimeInput& time);
  ~Painter() { Close(); }
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // False once curses has given the terminal back.
  bool Open() const { return screen_ != nullptr; }
  // The machine's screen: text is drawn at most once a retrace, graphics every second one,
  // and a change of mode at once.
  void Present(const pc::DisplayState& display);
  // The program begins to wait: its screen, with the cursor, is drawn now.
  void WaitBegins(const pc::DisplayState& display);
  // What changed is drawn when its frame is due.
  void DrawIfDue();
  // Microseconds, at most `longest`, until what changed is due to be drawn.
  int64_t UntilDrawDue(int64_t longest) const;
  // The terminal changed size: all of it is drawn again.
  void Resized();
  // The terminal is too small for the screen the game shows: the device holds the game.
  bool TooSmall() const;
  // Besides the game's picture: "F1 shows the keys" on the row below the picture while the
  // jump waits at "Ready...", and the speaker mark beside it (or over its top right corner).
  // The keys (F1) are shown over the picture while the RealTimeInput says so.
  void ShowBesides(bool readyHint, bool speakerMark);
  // A line in plain colours on the row below the picture, when the terminal has one, in the
  // place of the hint ("": none).
  void ShowStatus(const std::string& line);
  // Gives the terminal back: the normal screen, the cursor, its settings.
  void Close();

 private:
  void Take(const pc::DisplayState& display);
  void Draw();
  bool ShowTooSmall(int neededColumns, int neededRows);
  void ForgetPicture();
  void DrawText();
  void DrawGraphics();
  void DrawBesides();
  void PaintOver();
  struct HelpBox {
    int top, left, width, height;
  };
  static const std::vector<std::string>& HelpText();
  HelpBox HelpBoxPlace() const;
  // The picture's first row, the row below it, its first column and the column right of it.
  struct PictureEdges {
    int top, bottom, left, right;
  };
  PictureEdges Edges() const;
  bool RoomBeside() const;
  void DrawHelp();
  // The text screen's top-left cell: centred in a larger terminal.
  int TextTop() const;
  int TextLeft() const;

  SCREEN* screen_;
  const RealTimeInput& time_;
  TextColours colours_;
  ColourDepth depth_ = ColourDepth::Colours256;
  picture::ScreenCopy screenCopy_;
  std::vector<GraphicsCell> graphicsCache_;
  int64_t lastDrawn_ = 0;
  bool dirty_ = true;
  bool modeChanged_ = true;
  bool inGraphics_ = false;
  bool readyHint_ = false;
  bool speakerMark_ = false;
  bool helpShown_ = false;
  std::string status_;
};

}  // namespace devices::terminal
