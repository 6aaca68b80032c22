// SPDX-License-Identifier: GPL-2.0-or-later
// Child processes, a private X server and screenshot reading for the device tests.
#include "devices_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "devices/cp437.h"
#include "devices/screen_picture.h"
#include "pc/font.h"
#include "support/test_paths.h"

// Last: Xlib's macros (None, Status, Bool) would clash with the names above.
#include <X11/Xlib.h>

namespace devices {

namespace {

// Starts programs on a private X server, drives their windows and reads back what they show.
// GameWindow runs the game as a Child on an XServer's display, finds its window by title and sends
// it keys with xdotool. A screenshot goes through a PPM file into an Image, and LookAtCell
// compares one text cell of it with the font's glyph. The window helpers take a display name and a
// window number as text, so they also serve dialogs without a GameWindow. Since windows appear and
// vanish in their own time, the waiting functions poll up to a limit and report failure by their
// result.
char32_t NextCharacter(const std::string& text, size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  // The lead byte of a UTF-8 character tells how many bytes follow: none below 0x80, three from
  // 0xF0, two from 0xE0, otherwise one.
  const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  // The mask keeps the lead byte's payload: 0x1F with one further byte, 0x0F with two, 0x07 with
  // three. The bytes E2 96 88 give 2, then 0x96, then 0x2588.
  char32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
  // Text that ends inside a character ends the character too, instead of being read past its end.
  for (int i = 0; i < extra && at < text.size(); ++i) {
    value = value << 6 | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return value;
}

void RedirectTo(const std::filesystem::path& path, int fd, int flags) {
  const int file = open(path.c_str(), flags, 0644);
  // When the file cannot be opened, the descriptor stays as it was inherited.
  if (file >= 0) {
    dup2(file, fd);
    close(file);
  }
}

}  // namespace

// The shell's own "command -v" looks the name up in the search path and fails when it is not
// there, so the program itself is not started.
bool HaveProgram(const std::string& name) {
  int status = -1;
  Shell("command -v " + name + " >/dev/null 2>&1", &status);
  return status == 0;
}

// Gives back what the command wrote to standard output. The status is -1 when the command could
// not be started or did not exit normally, for instance after a signal.
std::string Shell(const std::string& command, int* status) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    if (status) *status = -1;
    return output;
  }
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  // Waits for the command to end. The output has been read to its end by then, so the command
  // cannot be stuck on a full pipe.
  const int result = pclose(pipe);
  if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

Child::Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
             const std::filesystem::path& directory, const std::filesystem::path& standardOutput,
             const std::filesystem::path& standardError) {
  pid_ = fork();
  // The parent leaves here, and so does a failed fork: with pid_ at -1, Wait returns no code and
  // the destructor has nothing to kill.
  if (pid_ != 0) return;
  // 127 is the shell's code for a command that was not found. _exit leaves without running the
  // exit handlers or flushing the buffers copied from the parent.
  if (chdir(directory.c_str()) != 0) _exit(127);
  RedirectTo("/dev/null", STDIN_FILENO, O_RDONLY);
  RedirectTo(standardOutput, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
  RedirectTo(standardError, STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
  // These are added to the inherited environment and replace variables of the same name.
  for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
  std::vector<char*> args;
  // execvp asks for pointers to non-const characters but does not change the strings. They belong
  // to argv, which outlives the call.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

Child::~Child() {
  // Once an exit code is known the process has been reaped, and its number may already belong to
  // another process.
  if (pid_ > 0 && !exitCode_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::optional<int> Child::Wait(std::chrono::milliseconds timeout) {
  if (exitCode_ || pid_ <= 0) return exitCode_;
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (true) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // A process ended by a signal gets 128 plus the signal number, as in a shell: SIGKILL,
      // signal 9, gives 137.
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return exitCode_;
    }
    // Tested after the first look at the process, so even a timeout of zero notices one that has
    // already ended.
    if (std::chrono::steady_clock::now() >= until) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

XServer::XServer(const std::string& screen, WindowManager windowManager) {
  // Xvfb picks a free display itself and writes its number to the descriptor given with
  // -displayfd. This pipe carries it back, so test runs side by side do not compete for a fixed
  // number.
  int ends[2];
  if (pipe(ends) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(ends[0]);
    RedirectTo("/dev/null", STDOUT_FILENO, O_WRONLY);
    RedirectTo("/dev/null", STDERR_FILENO, O_WRONLY);
    const std::string fd = std::to_string(ends[1]);
    // With -noreset the server keeps its state when the last client leaves, so programs can come
    // and go on the same display.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  // While the parent held the writing end open, the read below would never see the end of the pipe
  // if Xvfb failed to start.
  close(ends[1]);
  std::string number;
  char c;
  while (read(ends[0], &c, 1) == 1 && c != '\n') number += c;
  close(ends[0]);
  // Without a number display_ keeps its initial value, and the window manager below is not started
  // unless display_ is at least 0.
  if (!number.empty()) display_ = std::atoi(number.c_str());
  if (windowManager == WindowManager::Openbox && display_ >= 0) StartOpenbox();
}

void XServer::StartOpenbox() {
  manager_ = fork();
  if (manager_ == 0) {
    RedirectTo("/dev/null", STDOUT_FILENO, O_WRONLY);
    RedirectTo("/dev/null", STDERR_FILENO, O_WRONLY);
    setenv("DISPLAY", Display().c_str(), 1);
    execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The manager has taken the screen over once a window is put under its frame: waits for
  // its check window (1 s at most).
  ::Display* x = XOpenDisplay(Display().c_str());
  if (x == nullptr) return;
  const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
  // A property that does not exist yet is reported with a count of 0, so the loop goes on until
  // the manager has set it.
  for (int i = 0; i < 50; ++i) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, AnyPropertyType, &type, &format,
                       &count, &after, &data);
    if (data != nullptr) XFree(data);
    if (count > 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  XCloseDisplay(x);
}

void XServer::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  // Keeps the destructor from signalling or waiting for a process that has already been reaped.
  pid_ = -1;
}

XServer::~XServer() {
  // The window manager goes first, while its server is still there. It is ended even when Kill has
  // already taken the server away.
  if (manager_ > 0) {
    kill(manager_, SIGTERM);
    waitpid(manager_, nullptr, 0);
  }
  if (pid_ <= 0) return;
  // Unlike SIGKILL, this signal lets Xvfb remove its lock and socket files.
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

Image ReadPpm(const std::filesystem::path& path) {
  Image image;
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maximum = 0;
  in >> magic >> image.width >> image.height >> maximum;
  // Exactly one whitespace byte separates the header from the pixels. Skipping more would swallow
  // pixel bytes that happen to look like whitespace.
  in.get();
  // A failed read gives an empty image, which callers can recognise by its width of 0.
  if (!in || magic != "P6" || maximum != 255) return {};
  std::vector<unsigned char> bytes(static_cast<size_t>(image.width) * image.height * 3);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!in) return {};
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    // The three bytes are packed as 0xRRGGBB: 255, 128, 0 becomes 0xFF8000.
    image.pixels[i] =
        uint32_t{bytes[3 * i]} << 16 | uint32_t{bytes[3 * i + 1]} << 8 | bytes[3 * i + 2];
  }
  return image;
}

CellLook LookAtCell(const Image& window, int row, int column, uint8_t code, bool fullScreen) {
  const picture::Rect fit =
      fullScreen ? picture::FillScreen(window.width, window.height)
                 : picture::FitScreen(window.width, window.height, picture::kTextWidth);
  // The first pixel met on the glyph and the first beside it set the two colours; the other pixels
  // must agree with them.
  std::optional<uint32_t> set, unset;
  bool uniform = true;
  for (int line = 0; line < picture::kGlyphHeight; ++line) {
    for (int x = 0; x < picture::kGlyphWidth; ++x) {
      // Half a pixel is added to aim at the pixel's middle, so rounding down after scaling does
      // not land on a neighbouring pixel. At twice the size, source position 19.5 falls on window
      // pixel 39.
      const double sourceX = column * picture::kGlyphWidth + x + 0.5;
      const double sourceY = row * picture::kGlyphHeight + line + 0.5;
      const int wx = fit.x + static_cast<int>(sourceX * fit.width / picture::kTextWidth);
      const int wy = fit.y + static_cast<int>(sourceY * fit.height / picture::kTextHeight);
      const uint32_t colour = window.At(wx, wy);
      std::optional<uint32_t>& expected =
          (pc::font::kGlyphs8x16[code][line] & (0x80 >> x)) ? set : unset;
      if (!expected) expected = colour;
      uniform = uniform && *expected == colour;
    }
  }
  CellLook look;
  look.foreground = set.value_or(0);
  // A glyph without background pixels, such as a full block, reports its one colour for both. A
  // blank glyph has no foreground pixels and reports 0 as its foreground.
  look.background = unset.value_or(look.foreground);
  // When the glyph has both kinds of pixel their colours must differ, so a window filled with a
  // single colour does not count as showing a letter.
  look.matches = uniform && (!set || !unset || *set != *unset);
  return look;
}

std::vector<uint8_t> RowCodes(const std::string& utf8Row) {
  std::vector<uint8_t> codes;
  for (size_t at = 0; at < utf8Row.size() && codes.size() < 80;) {
    const int code = devices::cp437::FromUnicode(NextCharacter(utf8Row, at));
    // A character that code page 437 lacks becomes a question mark, so that each character still
    // takes one cell.
    codes.push_back(static_cast<uint8_t>(code < 0 ? '?' : code));
  }
  // Text shorter than the row is filled up with blanks, which gives one code for each of the 80
  // columns.
  codes.resize(80, ' ');
  return codes;
}

namespace {

std::string TitleOf(Display* x, ::Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom name = XInternAtom(x, "_NET_WM_NAME", False);
  std::string title;
  // The length is given in units of four bytes, so at most 1024 bytes of the title are read.
  if (XGetWindowProperty(x, window, name, 0, 256, False, AnyPropertyType, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    title.assign(reinterpret_cast<char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return title;
}

bool Shown(Display* x, ::Window window) {
  XWindowAttributes attributes{};
  // A window is viewable when it and its ancestors are mapped. One that exists but is not yet
  // mapped counts as not shown.
  return XGetWindowAttributes(x, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

std::string FindTopLevel(Display* x, const std::string& title) {
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  std::string found;
  // This lists the root window's direct children, so a window that a window manager has put inside
  // a frame is not found here.
  if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count) == 0) return found;
  for (unsigned i = 0; i < count && found.empty(); ++i) {
    // The title has to start with the given text; what follows it does not matter.
    if (TitleOf(x, children[i]).rfind(title, 0) == 0 && Shown(x, children[i])) {
      found = std::to_string(children[i]);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

// True when the window with this id is still on the display.
bool Exists(Display* x, const std::string& window) {
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  bool exists = false;
  if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count) == 0) return false;
  for (unsigned i = 0; i < count; ++i) exists = exists || std::to_string(children[i]) == window;
  if (children != nullptr) XFree(children);
  return exists;
}

}  // namespace

std::string WaitForWindowTitled(const std::string& display, const std::string& title,
                                std::chrono::milliseconds timeout) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return {};
  const auto until = std::chrono::steady_clock::now() + timeout;
  std::string found = FindTopLevel(x, title);
  // One search has been made before the clock is looked at, so a window that is already there is
  // found even with a timeout of zero.
  while (found.empty() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    found = FindTopLevel(x, title);
  }
  XCloseDisplay(x);
  return found;
}

bool PressUntilGone(const std::string& display, const std::string& window, const std::string& key) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  bool gone = false;
  // Each attempt sends the key and then watches for 20 * 50 ms, about a second, before sending it
  // again. The window must go within five attempts.
  for (int attempt = 0; attempt < 5 && !gone; ++attempt) {
    Shell("DISPLAY=" + display + " xdotool windowfocus --sync " + window + " key " + key +
          " 2>/dev/null");
    for (int i = 0; i < 20 && !gone; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      gone = !Exists(x, window);
    }
  }
  XCloseDisplay(x);
  return gone;
}

namespace {

// The buttons of a dialog's picture, left to right, as [first, end) columns on the row through
// them: the lower-half row where most pixels differ from the dialog's background, cut into the
// runs of such pixels that are wider than a letter.
std::vector<std::pair<int, int>> ButtonColumns(const Image& dialog, int& row) {
  // A pixel just inside the corner stands for the background, clear of any line along the outer
  // edge.
  const uint32_t background = dialog.At(1, 1);
  int most = 0;
  row = -1;
  for (int y = dialog.height / 2; y < dialog.height - 1; ++y) {
    int differing = 0;
    for (int x = 0; x < dialog.width; ++x) differing += dialog.At(x, y) != background;
    // A tie keeps the upper row. When no pixel differs, row stays -1 and the list of buttons is
    // empty.
    if (differing > most) most = differing, row = y;
  }
  std::vector<std::pair<int, int>> buttons;
  for (int x = 0; row >= 0 && x < dialog.width;) {
    if (dialog.At(x, row) == background) {
      ++x;
      continue;
    }
    int end = x;
    while (end < dialog.width && dialog.At(end, row) != background) ++end;
    // A run from column 30 to 110 counts as a button; one of 8 pixels, the width of a letter, does
    // not.
    if (end - x > 20) buttons.emplace_back(x, end);
    x = end;
  }
  return buttons;
}

}  // namespace

bool ClickButtonUntilGone(const std::string& display, const std::string& window, int button) {
  // The process number in the name keeps test programs that run at the same time from overwriting
  // each other's picture.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("dialog-" + std::to_string(getpid()) + ".ppm");
  // A depth of 8 bits gives the maximum value of 255 that ReadPpm insists on.
  Shell("DISPLAY=" + display + " import -window " + window + " -depth 8 ppm:" + path.string());
  const Image dialog = ReadPpm(path);
  std::filesystem::remove(path);
  int row = -1;
  const auto buttons = ButtonColumns(dialog, row);
  // Buttons count from 0 at the left. With fewer buttons than asked for, nothing is clicked.
  if (button >= static_cast<int>(buttons.size())) return false;
  const int x = (buttons[button].first + buttons[button].second) / 2;
  Display* x11 = XOpenDisplay(display.c_str());
  if (x11 == nullptr) return false;
  bool gone = false;
  for (int attempt = 0; attempt < 5 && !gone; ++attempt) {
    // The picture shows just this window, so its columns and rows serve as the window's mouse
    // coordinates unchanged.
    Shell("DISPLAY=" + display + " xdotool mousemove --window " + window + " " + std::to_string(x) +
          " " + std::to_string(row) + " click 1 2>/dev/null");
    for (int i = 0; i < 20 && !gone; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      gone = !Exists(x11, window);
    }
  }
  XCloseDisplay(x11);
  return gone;
}

std::pair<long, long> IconSizeOf(const std::string& display, const std::string& window) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return {0, 0};
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::pair<long, long> size{0, 0};
  // An icon property begins with its width and height. Asking for two items reads these and leaves
  // the pixels behind; without them the size stays 0 by 0.
  if (XGetWindowProperty(x, std::stoul(window), XInternAtom(x, "_NET_WM_ICON", False), 0, 2, False,
                         AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
      data != nullptr && count == 2) {
    // Xlib hands out 32-bit properties as an array of long, even where a long has 64 bits.
    const long* values = reinterpret_cast<const long*>(data);
    size = {values[0], values[1]};
  }
  if (data != nullptr) XFree(data);
  XCloseDisplay(x);
  return size;
}

bool RequestClose(const std::string& display, const std::string& window) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  XEvent event{};
  // This is the message a window manager sends when the user closes a window. The program receives
  // it as a request and ends by itself, unlike one that is killed.
  event.xclient.type = ClientMessage;
  event.xclient.window = std::stoul(window);
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // Success means that the event was sent, not that the window has closed. Closing the connection
  // afterwards also flushes the event to the server.
  const bool sent = XSendEvent(x, event.xclient.window, False, NoEventMask, &event) != 0;
  XCloseDisplay(x);
  return sent;
}

namespace {

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

std::vector<std::string> GameCommand(const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {testing_paths::kBinary};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

}  // namespace

// game_ is given display_, so display_ must be declared before it in the class. The fixed seed and
// a configuration folder inside the test's own directory make runs repeatable and keep the user's
// settings out of them.
GameWindow::GameWindow(const XServer& server, const e2e::GameDir& dir,
                       const std::vector<std::string>& arguments)
    : display_(server.Display()),
      dir_(dir),
      game_(GameCommand(arguments),
            {{"DISPLAY", display_},
             {"SKYLEAP_VIDEO", "sdl"},
             {"SKYLEAP_SEED", "1"},
             {"XDG_CONFIG_HOME", (dir.Path() / "xdg").string()}},
            dir.Path(), dir.Path() / "stdout.txt", dir.Path() / "stderr.txt") {
  // The search waits until a window with this title exists, and timeout ends it after 20 seconds.
  // window_ is then empty. If several windows match, the first is taken.
  window_ = FirstLine(X("timeout 20 xdotool search --sync --name \"^Hobrik's Skyleap\""));
}

std::string GameWindow::X(const std::string& command) const {
  return Shell("DISPLAY=" + display_ + " " + command);
}

Image GameWindow::Screenshot() const {
  // Each screenshot overwrites the one before it in the test's directory.
  const std::filesystem::path path = dir_.Path() / "window.ppm";
  X("import -window " + window_ + " -depth 8 ppm:" + path.string());
  return ReadPpm(path);
}

CellLook GameWindow::WaitForCell(int row, int column, uint8_t code, bool fullScreen) const {
  CellLook look;
  // The pauses add up to 15 seconds, plus the time the screenshots take. The last look is returned
  // even when nothing matched, so the caller has to check matches.
  for (int attempt = 0; attempt < 75 && !look.matches; ++attempt) {
    const Image image = Screenshot();
    if (image.width > 0) look = LookAtCell(image, row, column, code, fullScreen);
    if (!look.matches) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return look;
}

void GameWindow::Keys(const std::string& xdotoolArguments) const {
  // The window gets the focus first, because the keys go to whichever window has it. The 60 ms
  // between keys keep them apart.
  X("xdotool windowfocus --sync " + window_ + " key --delay 60 " + xdotoolArguments);
}

std::string GameWindow::Title() const { return FirstLine(X("xdotool getwindowname " + window_)); }

}  // namespace devices
