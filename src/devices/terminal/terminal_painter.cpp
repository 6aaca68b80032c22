// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal's picture under curses: the text screen cell by cell in colour pairs, the
// graphics screen as half blocks written behind curses' back, and the terminal too small.
#include "devices/terminal/terminal_painter.h"

#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "devices/overlay.h"
#include "devices/terminal/terminal_restore.h"

namespace devices::terminal {

namespace {

// A terminal is slower than a monitor: the graphics screen is redrawn every second retrace.
constexpr int64_t kGraphicsRedrawMicros = 2 * pc::kFrameMicros;

// Reports on the locale currently set, so it means something only after setlocale.
bool UsesUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

std::string TerminfoString(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  // terminfo answers null for an absent string and -1 for a name that is not a string capability;
  // both become empty, so the results can be joined freely.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

bool TerminfoTrueColour() {
  // tigetflag gives -1 for a name that is not a flag, so only a value above zero counts.
  return tigetflag(const_cast<char*>("RGB")) > 0 || tigetflag(const_cast<char*>("Tc")) > 0 ||
         tigetnum(const_cast<char*>("colors")) >= (1 << 24);
}

}  // namespace

// Has to run before newterm, because curses takes its character encoding from the locale in force.
// Only LC_CTYPE changes, which leaves number formats alone.
void ChooseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  if (!UsesUtf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
}

void WriteAll(const std::string& bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    // A write may accept only part of the bytes; the next round carries on from there.
    written += static_cast<size_t>(n);
  }
}

void TextColours::SetUp() {
  if (!has_colors()) return;
  // COLORS and COLOR_PAIRS have their values only after this call.
  start_color();
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  // Sixteen colours on eight backgrounds take 16 * 8 = 128 pairs.
  sixteen_ = COLORS >= 16 && COLOR_PAIRS >= 128;
  const bool direct = COLORS >= (1 << 24);
  for (int background = 0; background < 8; ++background) {
    for (int colour = 0; colour < (sixteen_ ? 16 : 8); ++colour) {
      const short pair = Pair(colour, background);
      // Pair 0 cannot be set like the others; assume_default_colors has already given it its
      // colours.
      if (pair == 0) continue;
      init_extended_pair(pair, CursesColour(colour, direct), AnsiColour(background));
    }
  }
  coloured_ = true;
}

short TextColours::Pair(int colour, int background) const {
  if (!coloured_ && !has_colors()) return 0;
  // The XOR swaps 7 with 0, so light grey on black lands on pair 0. With sixteen colours, 15 on
  // background 1 is 16 + 8 = 24; with eight it is 8 + 0 = 8, the same pair as colour 7, and bold
  // tells them apart.
  return static_cast<short>(sixteen_ ? background * 16 + (colour ^ 7)
                                     : background * 8 + ((colour & 7) ^ 7));
}

attr_t TextColours::Attributes(uint8_t attribute) const {
  attr_t attributes = A_NORMAL;
  if ((attribute & 0x80) != 0) attributes |= A_BLINK;
  if ((attribute & 0x08) != 0 && !sixteen_) attributes |= A_BOLD;
  return attributes;
}

Painter::Painter(SCREEN* screen, const RealTimeInput& time) : screen_(screen), time_(time) {
  curs_set(0);
  colours_.SetUp();
  depth_ = ChooseColourDepth(std::getenv("COLORTERM"), TerminfoTrueColour());
  // The strings are looked up now because RestoreNow may run in a signal handler, where terminfo
  // must not be called. They leave the alternate screen, show the cursor, reset the attributes and
  // end keypad mode.
  ArmRestore(TerminfoString("rmcup") + TerminfoString("cnorm") + TerminfoString("sgr0") +
             TerminfoString("rmkx"));
}

void Painter::Present(const pc::DisplayState& display) {
  Take(display);
  const int64_t gap = screenCopy_.graphicsMode ? kGraphicsRedrawMicros : pc::kFrameMicros;
  if (modeChanged_ || time_.Now() - lastDrawn_ >= gap) Draw();
}

void Painter::WaitBegins(const pc::DisplayState& display) {
  Take(display);
  Draw();
}

void Painter::DrawIfDue() {
  if (dirty_ && time_.Now() - lastDrawn_ >= pc::kFrameMicros) Draw();
}

int64_t Painter::UntilDrawDue(int64_t longest) const {
  if (!dirty_) return longest;
  return std::clamp<int64_t>(lastDrawn_ + pc::kFrameMicros - time_.Now(), 0, longest);
}

void Painter::Resized() {
  ForgetPicture();  // the picture moves: nothing of it may stay where it was
  graphicsCache_.clear();
  // ForgetPicture does nothing in text mode, so the full repaint is asked for here too.
  clearok(curscr, TRUE);
  modeChanged_ = true;
  Draw();
}

bool Painter::TooSmall() const {
  if (screen_ == nullptr) return false;
  if (screenCopy_.graphicsMode) return !FitGraphics(COLS, LINES).fits;
  return COLS < kTextColumns || LINES < kTextRows;
}

void Painter::ShowBesides(bool readyHint, bool speakerMark) {
  const bool help = time_.HelpShown();
  if (readyHint == readyHint_ && speakerMark == speakerMark_ && help == helpShown_) return;
  const bool gone =
      (readyHint_ && !readyHint) || (speakerMark_ && !speakerMark) || (helpShown_ && !help);
  // Only what lay over the picture (the help, a mark with no room beside it) makes the picture
  // be written again; the rest is blanked where it was.
  const bool overPicture = (helpShown_ && !help) || (speakerMark_ && !speakerMark && !RoomBeside());
  if (gone) PaintOver();
  readyHint_ = readyHint;
  speakerMark_ = speakerMark;
  helpShown_ = help;
  if (overPicture) {
    graphicsCache_.clear();  // every cell of the picture is written again
    // and so is every cell of the text screen, without a clear; in graphics curses' own screen
    // stays as it is, or its next refresh would paint it over the picture
    if (!screenCopy_.graphicsMode) redrawwin(stdscr);
    Draw();
  } else {
    DrawBesides();
  }
}

Painter::PictureEdges Painter::Edges() const {
  if (!screenCopy_.graphicsMode)
    return {TextTop(), TextTop() + kTextRows, TextLeft(), TextLeft() + kTextColumns};
  const GraphicsLayout layout = FitGraphics(COLS, LINES);
  return {layout.row, layout.row + layout.height / 2, layout.column, layout.column + layout.width};
}

bool Painter::RoomBeside() const { return Edges().right < COLS; }

// Blanks where the hint and the speaker mark were. The terminal is never cleared for them: a
// clear in the flight would show a blank screen between two frames.
void Painter::PaintOver() {
  if (screen_ == nullptr || TooSmall()) return;
  const bool graphics = screenCopy_.graphicsMode;
  const PictureEdges edges = Edges();
  std::string out = "\x1b[0m";
  if (readyHint_ && graphics && edges.bottom < LINES)
    out += MoveTo(edges.bottom, 0) + std::string(COLS, ' ');
  if (speakerMark_ && edges.right < COLS) out += MoveTo(edges.top, edges.right) + " ";
  if (helpShown_) {
    const HelpBox box = HelpBoxPlace();
    for (int row = 0; row < box.height; ++row)
      out += MoveTo(box.top + row, box.left) + std::string(static_cast<size_t>(box.width), ' ');
  }
  WriteAll(out);
}

int Painter::TextTop() const { return std::max(0, (LINES - kTextRows) / 2); }
int Painter::TextLeft() const { return std::max(0, (COLS - kTextColumns) / 2); }

void Painter::Close() {
  // Finish and the destructor both lead here; the null pointer makes the second call harmless.
  if (screen_ == nullptr) return;
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  // Disarmed last, so that a signal arriving during the steps above still restores the terminal.
  DisarmRestore();
}

void Painter::Take(const pc::DisplayState& display) {
  // Compared before the copy overwrites the old mode. The flag is only raised here and stays up
  // until Draw clears it.
  if (display.graphicsMode != screenCopy_.graphicsMode) modeChanged_ = true;
  screenCopy_.Take(display);
  dirty_ = true;
}

void Painter::Draw() {
  if (screen_ == nullptr) return;
  if (screenCopy_.graphicsMode) {
    DrawGraphics();
  } else {
    DrawText();
  }
  DrawBesides();
  lastDrawn_ = time_.Now();
  dirty_ = false;
  modeChanged_ = false;
}

// Returns true when the message took the screen and the caller must not draw. Two lines on a
// 10-row terminal start at row (10 - 2) / 2 = 4; the max keeps a message larger than the terminal
// at row or column 0.
bool Painter::ShowTooSmall(int neededColumns, int neededRows) {
  if (COLS >= neededColumns && LINES >= neededRows) return false;
  ForgetPicture();
  erase();
  const auto lines = TooSmallMessage(COLS, LINES, neededColumns, neededRows);
  const int top = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int column = std::max(0, (COLS - static_cast<int>(lines[i].size())) / 2);
    mvaddstr(top + static_cast<int>(i), column, lines[i].c_str());
  }
  curs_set(0);
  refresh();
  graphicsCache_.clear();
  return true;
}

// The picture was written behind curses' back: the terminal is cleared for real, and curses
// paints all of its screen again on the next refresh.
void Painter::ForgetPicture() {
  if (!inGraphics_) return;
  inGraphics_ = false;
  WriteAll(kClearTerminal);
  clearok(curscr, TRUE);
  graphicsCache_.clear();
}

void Painter::DrawText() {
  ForgetPicture();
  if (ShowTooSmall(kTextColumns, kTextRows)) return;
  const pc::DisplayState view = screenCopy_.View();
  const int top = TextTop(), left = TextLeft();
  erase();  // the margins of a larger terminal (curses sends only what differs)
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const pc::TextCell cell = view.cells[row * kTextColumns + column];
      wchar_t text[2] = {static_cast<wchar_t>(CellCharacter(cell.character)), 0};
      cchar_t shown;
      setcchar(&shown, text, colours_.Attributes(cell.attribute),
               colours_.Pair(cell.attribute & 0x0F, (cell.attribute >> 4) & 0x07), nullptr);
      mvadd_wch(top + row, left + column, &shown);
    }
  }
  if (view.cursorVisible) {
    move(top + view.cursorRow, left + view.cursorColumn);
    curs_set(1);
  } else {
    curs_set(0);
  }
  refresh();
}

void Painter::DrawGraphics() {
  const GraphicsLayout layout = FitGraphics(COLS, LINES);
  if (!layout.fits) {
    ShowTooSmall(kMinGraphicsColumns, kMinGraphicsRows);
    return;
  }
  // On entry curses first puts out a blank screen, so that it has no text of its own left to write
  // over the picture. The cache is emptied because the terminal no longer shows what it describes.
  if (!inGraphics_) {
    curs_set(0);
    erase();
    refresh();
    graphicsCache_.clear();
    inGraphics_ = true;
  }
  const pc::DisplayState view = screenCopy_.View();
  WriteAll(ChangedCells(layout, GraphicsCells(view.frameBuffer, view.palette, layout),
                        graphicsCache_, depth_));
}

void Painter::ShowStatus(const std::string& line) {
  if (line == status_) return;
  status_ = line;
  DrawBesides();
}

// Written straight to the terminal after the picture, in the keys' box colours.
void Painter::DrawBesides() {
  if (screen_ == nullptr || TooSmall()) return;
  if (helpShown_) DrawHelp();
  std::string out;
  const std::string colours = "\x1b[0m\x1b[97;44m";
  const bool graphics = screenCopy_.graphicsMode;
  const auto [pictureTop, pictureBottom, pictureLeft, pictureRight] = Edges();
  if (!status_.empty() && pictureBottom < LINES) {
    // The whole row, so that nothing of a longer line before stays.
    const int left = pictureLeft;
    std::string line = status_.substr(0, static_cast<size_t>(COLS - left));
    line.resize(static_cast<size_t>(COLS - left), ' ');
    out += MoveTo(pictureBottom, left) + "\x1b[0m" + line;
  } else if (readyHint_ && graphics && pictureBottom < LINES) {
    const std::string_view hint = overlay::kHelpHint;
    const int column = std::max(0, (COLS - static_cast<int>(hint.size())) / 2);
    out += MoveTo(pictureBottom, column) + colours + std::string(hint);
  }
  if (speakerMark_) {
    const int column = pictureRight < COLS ? pictureRight : pictureRight - 1;
    out += MoveTo(pictureTop, column) + colours + CellText(overlay::kSpeakerMarkCode);
  }
  if (out.empty()) return;
  WriteAll(out + "\x1b[0m");
  // The text screen's cursor goes back where curses left it.
  if (!graphics) {
    const pc::DisplayState view = screenCopy_.View();
    WriteAll(MoveTo(TextTop() + view.cursorRow, TextLeft() + view.cursorColumn));
  }
}

// The keys in a box over the middle of the picture, as much of it as the terminal holds.
const std::vector<std::string>& Painter::HelpText() {
  static const std::vector<std::string> lines = overlay::HelpLines({
      "Ctrl-C      interrupts the game, saving nothing",
  });
  return lines;
}

Painter::HelpBox Painter::HelpBoxPlace() const {
  const int width = std::min(COLS, overlay::kHelpWidth + 2);
  const int height = std::min(LINES, static_cast<int>(HelpText().size()) + 2);
  return HelpBox{(LINES - height) / 2, (COLS - width) / 2, width, height};
}

void Painter::DrawHelp() {
  const std::vector<std::string>& lines = HelpText();
  const auto [top, left, width, height] = HelpBoxPlace();
  std::string out = "\x1b[0m\x1b[97;44m";
  for (int row = 0; row < height; ++row) {
    std::string line = row == 0 || row > static_cast<int>(lines.size()) ? "" : " " + lines[row - 1];
    line.resize(static_cast<size_t>(width), ' ');
    out += MoveTo(top + row, left);
    for (char c : line) out += CellText(static_cast<uint8_t>(c));
  }
  WriteAll(out + "\x1b[0m");
}

}  // namespace devices::terminal
