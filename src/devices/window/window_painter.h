// SPDX-License-Identifier: GPL-2.0-or-later
// The window's picture: the emulated PC's screen scaled, 4:3, into the SDL window, painting
// only what changed since the last frame (text at most once a retrace, blink and cursor at
// their turns); also what the window says besides (the pause, the keys, the sound off, the
// speaker mark, notes in the title), full screen, the F12 screenshot and the frame log.
#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "devices/real_time_input.h"
#include "devices/screen_picture.h"
#include "pc/device.h"
#include "pc/vga.h"

namespace devices::window {

inline constexpr const char* kWindowTitle = "Hobrik's Skyleap";

// The window's pixels as 0xRRGGBB rows; windows of another pixel format are painted through a
// shadow surface that SDL converts.
struct WindowPixels {
  SDL_Surface* window = nullptr;
  SDL_Surface* target = nullptr;  // the window surface itself, or the shadow
  uint32_t* pixels = nullptr;
  int pitch = 0;  // in pixels
};

class Painter {
 public:
  // Takes the window over. SKYLEAP_FRAMELOG names a file that gets the device's time of
  // every frame shown.
  Painter(SDL_Window* window, const RealTimeInput& time);
  ~Painter() { Close(); }
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  SDL_Window* Window() const { return window_; }
  // The machine's screen: graphics are shown at once, text at most once a retrace.
  void Present(const pc::DisplayState& display);
  // The program begins to wait: its screen, with the cursor, is shown.
  void WaitBegins(const pc::DisplayState& display);
  // Text is shown again when it changed, and when its blink or the cursor turned.
  void Refresh();
  // The window surface is new or its content lost: paint it all.
  void Repaint();
  // What the window shows besides the game's picture.
  struct Overlays {
    bool paused = false;       // "Paused" in the title and over the picture
    bool help = false;         // the keys over the picture (F1)
    bool soundOff = false;     // "Sound off" in the title (F11)
    bool readyHint = false;    // "F1 shows the keys" in the title
    bool speakerMark = false;  // a tone sounds unheard: the mark beside the picture
    std::string replayMark;    // a replay's ("Replay, jump 3 of 12") after the window's name
    bool operator==(const Overlays&) const = default;
  };
  void ShowState(const Overlays& overlays);
  // A note in the title until the wall clock reaches `until` (the screenshot's name).
  void Note(const std::string& text, int64_t until);
  // Microseconds until the picture or the title changes by itself (a blink turns, a note
  // ends); INT64_MAX when nothing does.
  int64_t UntilBlinkTurn() const;
  // Full screen shows the picture as high as the screen is; a window keeps every source column
  // equally wide.
  bool FullScreen() const;
  // Out of full screen the window has its own size again (the one it opened at, or had before
  // full screen), centred on the desktop.
  void ToggleFullScreen();
  void WindowedSize(int width, int height) { windowedWidth_ = width, windowedHeight_ = height; }
  // The window's width out of full screen (as it is now, or as it was before full screen).
  int WindowedWidth() const;
  // F12: the screen at its own size as a PNG in `directory`; the file's path, or empty when
  // it cannot be written.
  std::string SaveScreenshot(const std::string& directory) const;
  void Close();

 private:
  picture::BlinkPhase PhaseNow() const;
  void Show();
  bool LockWindow(WindowPixels& out);
  // Draws what changed since the last frame into the source picture; returns the changed
  // regions in source pixels (everything when `all`).
  std::vector<picture::Rect> DrawGraphicsChanges(bool all);
  std::vector<picture::Rect> DrawTextChanges(bool all, picture::BlinkPhase phase);
  std::vector<SDL_Rect> PaintChanges(bool all, const std::vector<picture::Rect>& changed,
                                     const WindowPixels& surface);
  void DrawOverlays(const WindowPixels& surface, std::vector<SDL_Rect>& updated) const;
  void UpdateTitle();
  void LogFrame(bool graphics);

  SDL_Window* window_;
  const RealTimeInput& time_;
  std::FILE* frameLog_ = nullptr;
  SDL_Surface* shadow_ = nullptr;
  picture::ScreenCopy screen_;  // what the machine presented last
  picture::ScreenCopy shown_;   // what the window shows
  picture::BlinkPhase shownPhase_;
  bool shownValid_ = false;
  bool dirty_ = true;
  Overlays overlays_;
  std::string note_;
  int64_t noteUntil_ = 0;
  int64_t lastShown_ = 0;
  int windowedWidth_ = 640, windowedHeight_ = 480;
  std::vector<uint32_t> text_ = std::vector<uint32_t>(picture::kTextWidth * picture::kTextHeight);
  std::vector<uint32_t> graphics_ = std::vector<uint32_t>(pc::vga::kVisibleBytes);
  picture::Scaler scaler_;
};

}  // namespace devices::window
