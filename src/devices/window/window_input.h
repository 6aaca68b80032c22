// SPDX-License-Identifier: GPL-2.0-or-later
// The window's events: SDL keys and typed text handed to the PC's buffer, the PC's own key
// repeat, the Pause key, Ctrl-Break and closing the window (asked first), the window's own
// keys (Alt+Enter full screen, F11 sound, F12 screenshot) and the window being uncovered or
// resized; and the sleep in SDL's event wait.
#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>

#include "devices/real_time_input.h"
#include "devices/window/window_keys.h"
#include "devices/window/window_painter.h"
#include "devices/window/window_sound.h"
#include "pc/device.h"

namespace devices::window {

class Input {
 public:
  Input(Painter& painter, Speaker& speaker, RealTimeInput& realTime);
  ~Input() { Close(); }
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Handles what the display has sent (asking it for news once a millisecond at most) and
  // types the repeats that are due; false once the program has been interrupted.
  bool Poll(pc::KeyBuffer& keys);
  // Sleeps in the event wait for at most `microseconds`, handling the event that ends it.
  // `precise`: the last millisecond is slept exactly, so that a retrace is met on time.
  void Sleep(int64_t microseconds, bool precise, pc::KeyBuffer& keys);
  // Microseconds until the next key repeat is due; INT64_MAX when no key is held.
  int64_t UntilRepeat() const;
  void Close();

 private:
  // Returns false once the program has been interrupted.
  bool Handle(const SDL_Event& event, pc::KeyBuffer& keys);
  void WindowEvent(Uint8 what);
  bool KeyDown(const SDL_KeyboardEvent& key, pc::KeyBuffer& keys);
  // The window's own keys, which never reach the PC; false for any other key.
  bool WindowKey(SDL_Keycode code, uint16_t modifiers);
  // The window's close button: true when the player confirms, the time the question was open
  // left out of the game's.
  bool ConfirmQuit();
  void TextInput(const char* text, pc::KeyBuffer& keys);

  Painter& painter_;
  Speaker& speaker_;
  RealTimeInput& realTime_;
  // The game directory, current when the window opened (a replay then moves to a scratch one).
  std::filesystem::path gameDirectory_;
  KeyRepeater repeater_;
  int64_t lastPump_ = INT64_MIN / 2;
  bool lastDownRepeated_ = false;
  SDL_Scancode textScancode_ = SDL_SCANCODE_UNKNOWN;
  bool open_ = true;
};

}  // namespace devices::window
