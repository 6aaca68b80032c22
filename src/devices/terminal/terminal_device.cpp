// The terminal device: the emulated PC in a text terminal through ncursesw. Text screens are
// curses cells in the terminal's colours; the graphics screen is written as half-block
// characters straight to the terminal, only the cells that changed.
#define NCURSES_WIDECHAR 1  // get_wch and cchar_t
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "devices/real_time_input.h"
#include "devices/terminal/terminal_device.h"
#include "pc/device.h"
#include "devices/screen_picture.h"
#include "devices/terminal/terminal_capability.h"
#include "devices/terminal/terminal_keys.h"
#include "devices/terminal/terminal_restore.h"
#include "devices/terminal/terminal_screen.h"
#include "pc/vga.h"

namespace devices {

namespace {

// A terminal is slower than a monitor: the graphics screen is redrawn every second retrace.
constexpr int64_t kGraphicsRedrawMicroseconds = 2 * pc::kFrameMicroseconds;
constexpr int64_t kBellGapMicroseconds = 200000;

bool UsesUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// Code page 437 needs Unicode: a terminal in another locale is taken to be UTF-8 all the same.
void ChooseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  if (!UsesUtf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::string TerminfoString(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

bool TerminfoTrueColour() {
  return tigetflag(const_cast<char*>("RGB")) > 0 || tigetflag(const_cast<char*>("Tc")) > 0 ||
         tigetnum(const_cast<char*>("colors")) >= (1 << 24);
}

void WriteAll(const std::string& bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    written += static_cast<size_t>(n);
  }
}

// Colour pairs for the 16 text colours on the 8 backgrounds. Pair 0 is light grey on black, the
// PC's start-up colours; terminals with only 8 colours show the bright ones in bold.
class TextColours {
 public:
  void SetUp() {
    if (!has_colors()) return;
    start_color();
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    sixteen_ = COLORS >= 16 && COLOR_PAIRS >= 128;
    const bool direct = COLORS >= (1 << 24);
    for (int background = 0; background < 8; ++background) {
      for (int colour = 0; colour < (sixteen_ ? 16 : 8); ++colour) {
        const short pair = Pair(colour, background);
        if (pair == 0) continue;
        init_extended_pair(pair, terminal::CursesColour(colour, direct), terminal::AnsiColour(background));
      }
    }
    coloured_ = true;
  }

  short Pair(int colour, int background) const {
    if (!coloured_ && !has_colors()) return 0;
    return static_cast<short>(sixteen_ ? background * 16 + (colour ^ 7)
                                       : background * 8 + ((colour & 7) ^ 7));
  }

  attr_t Attributes(uint8_t attribute) const {
    attr_t attributes = A_NORMAL;
    if ((attribute & 0x80) != 0) attributes |= A_BLINK;
    if ((attribute & 0x08) != 0 && !sixteen_) attributes |= A_BOLD;
    return attributes;
  }

 private:
  bool sixteen_ = false;
  bool coloured_ = false;
};

class TerminalDevice final : public pc::Device {
 public:
  explicit TerminalDevice(SCREEN* screen) : screen_(screen) {
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(25);
    curs_set(0);
    colours_.SetUp();
    depth_ = terminal::ChooseColourDepth(std::getenv("COLORTERM"), TerminfoTrueColour());
    terminal::ArmRestore(TerminfoString("rmcup") + TerminfoString("cnorm") +
                         TerminfoString("sgr0") + TerminfoString("rmkx"));
  }

  ~TerminalDevice() override { Close(); }

  bool RealTime() const override { return true; }

  void Present(const pc::DisplayState& display) override {
    Take(display);
    const int64_t gap = screenCopy_.graphicsMode ? kGraphicsRedrawMicroseconds : pc::kFrameMicroseconds;
    if (modeChanged_ || DeviceTime() - lastDrawn_ >= gap) Draw();
  }

  void PollInput(int64_t, pc::KeyBuffer& keys) override {
    ReadKeys(keys);
    if (dirty_ && DeviceTime() - lastDrawn_ >= pc::kFrameMicroseconds) Draw();
  }

  int64_t WaitInput(int64_t now, int64_t deadline, bool, pc::KeyBuffer& keys) override {
    return realTime_.WaitForInput(
        now, deadline, [&] { PollInput(now, keys); },
        [&](int64_t left) {
          // Text that changed is drawn when its frame is due, even while the wait goes on.
          const int64_t drawDue = lastDrawn_ + pc::kFrameMicroseconds - DeviceTime();
          // False after a signal: the machine looks at it.
          return SleepForInput(dirty_ ? std::clamp<int64_t>(drawDue, 0, left) : left);
        });
  }

  void WaitBegins(pc::WaitKind, const pc::DisplayState& display) override {
    Take(display);
    Draw();
  }

  void Tone(int hertz, int64_t) override {
    if (hertz <= 0 || DeviceTime() - lastBell_ < kBellGapMicroseconds) return;
    lastBell_ = DeviceTime();
    WriteAll("\a");
  }

  void Finish(const pc::DisplayState&) override { Close(); }

 private:
  int64_t DeviceTime() const { return realTime_.Now(); }

  void Take(const pc::DisplayState& display) {
    if (display.graphicsMode != screenCopy_.graphicsMode) modeChanged_ = true;
    screenCopy_.Take(display);
    dirty_ = true;
  }

  // False when a signal cut the sleep short.
  bool SleepForInput(int64_t microseconds) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int64_t capped = std::min<int64_t>(microseconds, 1000000);
    timespec timeout{static_cast<time_t>(capped / 1000000),
                     static_cast<long>(capped % 1000000) * 1000};
    const int result = ppoll(&input, 1, &timeout, nullptr);
    return !(result < 0 && errno == EINTR);
  }

  void ReadKeys(pc::KeyBuffer& keys) {
    if (screen_ == nullptr) return;
    wint_t code = 0;
    int status;
    while ((status = get_wch(&code)) != ERR) {
      const bool functionKey = status == KEY_CODE_YES;
      if (functionKey && code == KEY_RESIZE) {
        Resized();
        continue;
      }
      const auto pc = terminal::PcKeyOfTerminal(functionKey, static_cast<uint32_t>(code));
      if (!pc) continue;
      if (*pc == terminal::kCtrlC) {
        realTime_.Break(keys);
        return;
      }
      realTime_.Type(keys, *pc);
    }
  }

  void Resized() {
    ForgetPicture();  // the picture moves: nothing of it may stay where it was
    graphicsCache_.clear();
    clearok(curscr, TRUE);
    modeChanged_ = true;
    Draw();
  }

  void Draw() {
    if (screen_ == nullptr) return;
    if (screenCopy_.graphicsMode) {
      DrawGraphics();
    } else {
      DrawText();
    }
    lastDrawn_ = DeviceTime();
    dirty_ = false;
    modeChanged_ = false;
  }

  bool ShowTooSmall(int neededColumns, int neededRows) {
    if (COLS >= neededColumns && LINES >= neededRows) return false;
    ForgetPicture();
    erase();
    const auto lines = terminal::TooSmallMessage(COLS, LINES, neededColumns, neededRows);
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
  void ForgetPicture() {
    if (!inGraphics_) return;
    inGraphics_ = false;
    WriteAll(terminal::kClearTerminal);
    clearok(curscr, TRUE);
    graphicsCache_.clear();
  }

  void DrawText() {
    ForgetPicture();
    if (ShowTooSmall(terminal::kTextColumns, terminal::kTextRows)) return;
    const pc::DisplayState view = screenCopy_.View();
    for (int row = 0; row < terminal::kTextRows; ++row) {
      for (int column = 0; column < terminal::kTextColumns; ++column) {
        const pc::TextCell cell = view.cells[row * terminal::kTextColumns + column];
        wchar_t text[2] = {static_cast<wchar_t>(terminal::CellCharacter(cell.character)), 0};
        cchar_t shown;
        setcchar(&shown, text, colours_.Attributes(cell.attribute),
                 colours_.Pair(cell.attribute & 0x0F, (cell.attribute >> 4) & 0x07), nullptr);
        mvadd_wch(row, column, &shown);
      }
    }
    if (view.cursorVisible) {
      move(view.cursorRow, view.cursorColumn);
      curs_set(1);
    } else {
      curs_set(0);
    }
    refresh();
  }

  void DrawGraphics() {
    const terminal::GraphicsLayout layout = terminal::FitGraphics(COLS, LINES);
    if (!layout.fits) {
      ShowTooSmall(terminal::kMinGraphicsColumns, terminal::kMinGraphicsRows);
      return;
    }
    if (!inGraphics_) {
      curs_set(0);
      erase();
      refresh();
      graphicsCache_.clear();
      inGraphics_ = true;
    }
    const pc::DisplayState view = screenCopy_.View();
    WriteAll(terminal::ChangedCells(
        layout, terminal::GraphicsCells(view.frameBuffer, view.palette, layout), graphicsCache_, depth_));
  }

  void Close() {
    if (screen_ == nullptr) return;
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    terminal::DisarmRestore();
  }

  SCREEN* screen_;
  RealTimeInput realTime_;
  TextColours colours_;
  terminal::ColourDepth depth_ = terminal::ColourDepth::Colours256;
  picture::ScreenCopy screenCopy_;
  std::vector<terminal::GraphicsCell> graphicsCache_;
  int64_t lastDrawn_ = 0;
  int64_t lastBell_ = -kBellGapMicroseconds;
  bool dirty_ = true;
  bool modeChanged_ = true;
  bool inGraphics_ = false;
};

}  // namespace

std::unique_ptr<pc::Device> CreateTerminalDevice() {
  if (!terminal::TerminalProblem().empty()) return nullptr;
  if (!terminal::SaveTerminal(STDOUT_FILENO)) return nullptr;
  ChooseUtf8Locale();
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) return nullptr;
  set_term(screen);
  return std::make_unique<TerminalDevice>(screen);
}

}  // namespace devices
