// SPDX-License-Identifier: GPL-2.0-or-later
// What the end-to-end tests of the window and the terminal need around the game: child
// processes with their own environment, a private X server, screenshots read back as pixels,
// and the glyph check of one text cell in a screenshot.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/game_run.h"

namespace devices {

// True when the program can be found on the PATH.
bool HaveProgram(const std::string& name);

// Runs a shell command; its standard output, and its exit status in `status` if given.
std::string Shell(const std::string& command, int* status = nullptr);

// A child process (never waited for by anyone else); killed when dropped while still running.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
        const std::filesystem::path& directory, const std::filesystem::path& standardOutput,
        const std::filesystem::path& standardError);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t Pid() const { return pid_; }
  // The exit code once the process ended within `timeout`; nothing otherwise.
  std::optional<int> Wait(std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
  std::optional<int> exitCode_;
};

// A private X server on a display of its own, stopped when dropped; with openbox as its
// window manager where the manager's part matters (full screen, where windows go).
enum class WindowManager { None, Openbox };
class XServer {
 public:
  explicit XServer(const std::string& screen = "1280x1024x24",
                   WindowManager windowManager = WindowManager::None);  // check Started()
  ~XServer();
  bool Started() const { return display_ >= 0; }
  // Kills the server at once, as a crash or a lost connection would end it.
  void Kill();
  std::string Display() const { return ":" + std::to_string(display_); }

 private:
  void StartOpenbox();
  pid_t pid_ = -1;
  pid_t manager_ = -1;
  int display_ = -1;
};

struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
// Reads a binary PPM (P6, 8 bits); an empty image when it cannot.
Image ReadPpm(const std::filesystem::path& path);

// The width and height of the icon the window gives its window manager (_NET_WM_ICON); zeros
// when it gives none.
std::pair<long, long> IconSizeOf(const std::string& display, const std::string& window);

// What a window closed by its title bar's button is sent: the window manager's request to
// close (WM_DELETE_WINDOW) to the X window with this id on `display`.
bool RequestClose(const std::string& display, const std::string& window);
// The id of a shown top-level window whose title starts with `title`, waiting up to `timeout`
// for one to appear; empty when none did. (xdotool does not read SDL's UTF-8 dialog titles.)
std::string WaitForWindowTitled(const std::string& display, const std::string& title,
                                std::chrono::milliseconds timeout);
// Presses `key` (an xdotool key name) in the window `window` until it is gone, a few times at
// most; true when it went.
bool PressUntilGone(const std::string& display, const std::string& window, const std::string& key);
// Clicks button `button` (0 = the leftmost) of the dialog `window`, found in its picture, until
// the dialog is gone; false when it has no such button or stays.
bool ClickButtonUntilGone(const std::string& display, const std::string& window, int button);

// The colours a window shows one text cell in, sampled at the centre of each of its 8x16
// font pixels. `matches` is true when every pixel of the glyph `code` has one colour and every
// other pixel the other. `fullScreen`: the picture fills the screen's height.
struct CellLook {
  bool matches = false;
  uint32_t foreground = 0, background = 0;
};
CellLook LookAtCell(const Image& window, int row, int column, uint8_t code,
                    bool fullScreen = false);

// The code page 437 codes of a UTF-8 screen row, padded with blanks to 80.
std::vector<uint8_t> RowCodes(const std::string& utf8Row);

// The real game (with `arguments`) in its window on `server`, in the game directory `dir`
// (standard output and error in its stdout.txt and stderr.txt; the window's settings and the
// pictures folder's name in its xdg/), driven by xdotool.
class GameWindow {
 public:
  GameWindow(const XServer& server, const e2e::GameDir& dir,
             const std::vector<std::string>& arguments = {});

  bool Opened() const { return !window_.empty(); }
  const std::string& Id() const { return window_; }
  // Runs a shell command with DISPLAY set to the server; its standard output.
  std::string X(const std::string& command) const;
  Image Screenshot() const;
  // Waits (up to 15 s) until the cell shows `code`; returns how it looks then.
  CellLook WaitForCell(int row, int column, uint8_t code, bool fullScreen = false) const;
  void Keys(const std::string& xdotoolArguments) const;
  std::string Title() const;
  Child& Process() { return game_; }

 private:
  std::string display_;
  const e2e::GameDir& dir_;
  Child game_;
  std::string window_;
};

}  // namespace devices
