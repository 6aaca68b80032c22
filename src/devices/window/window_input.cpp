// SPDX-License-Identifier: GPL-2.0-or-later
// The window's events turned into keys of the PC, interruptions and the window's own actions.
#include "devices/window/window_input.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "devices/png_writer.h"
#include "devices/window/window_quit.h"
#include "pc/clock.h"

namespace devices::window {

namespace {

constexpr int64_t kPumpGapMicros = 1000;
// How long a note stays in the title.
constexpr int64_t kNoteMicros = 4000000;

}  // namespace

Input::Input(Painter& painter, Speaker& speaker, RealTimeInput& realTime)
    : painter_(painter), speaker_(speaker), realTime_(realTime) {
  std::error_code error;
  gameDirectory_ = std::filesystem::current_path(error);
  SDL_StartTextInput();
}

bool Input::Poll(pc::KeyBuffer& keys) {
  // The machine polls at every status read; the display is asked for news once a
  // millisecond at most, which no player can tell from always.
  // (The wall clock steps back after a pause of the PC: that asks for news too.)
  const int64_t sincePump = realTime_.Now() - lastPump_;
  if (sincePump >= kPumpGapMicros || sincePump < 0) {
    SDL_PumpEvents();
    lastPump_ = realTime_.Now();
  }
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    if (!Handle(event, keys)) return false;
  }
  for (uint16_t pc : repeater_.Due(realTime_.Now())) realTime_.Type(keys, pc);
  return true;
}

void Input::Sleep(int64_t microseconds, bool precise, pc::KeyBuffer& keys) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
  if (!precise || microseconds > 2000) {
    const int64_t ms = precise ? microseconds / 1000 - 1 : (microseconds + 999) / 1000;
    SDL_Event event;
    const bool woken =
        SDL_WaitEventTimeout(&event, static_cast<int>(std::min<int64_t>(ms, 1000000))) != 0;
    lastPump_ = realTime_.Now();
    if (woken) Handle(event, keys);
    return;
  }
  std::this_thread::sleep_until(until);
}

int64_t Input::UntilRepeat() const {
  const int64_t due = repeater_.NextDue();
  return due == INT64_MAX ? INT64_MAX : std::max<int64_t>(due - realTime_.Now(), 0);
}

void Input::Close() {
  if (open_) SDL_StopTextInput();
  open_ = false;
}

bool Input::Handle(const SDL_Event& event, pc::KeyBuffer& keys) {
  switch (event.type) {
    case SDL_QUIT:
      if (!ConfirmQuit()) return true;
      realTime_.Break(keys);
      return false;
    case SDL_WINDOWEVENT: WindowEvent(event.window.event); return true;
    case SDL_KEYDOWN:
      // In full screen the pointer would stand over the picture: keys hide it, the mouse
      // brings it back.
      if (painter_.FullScreen()) SDL_ShowCursor(SDL_DISABLE);
      return KeyDown(event.key, keys);
    case SDL_MOUSEMOTION: SDL_ShowCursor(SDL_ENABLE); return true;
    case SDL_KEYUP: repeater_.Release(event.key.keysym.scancode); return true;
    case SDL_TEXTINPUT: TextInput(event.text.text, keys); return true;
    default: return true;
  }
}

void Input::WindowEvent(Uint8 what) {
  if (what == SDL_WINDOWEVENT_FOCUS_LOST) repeater_.ReleaseAll();
  if (what == SDL_WINDOWEVENT_SIZE_CHANGED || what == SDL_WINDOWEVENT_EXPOSED ||
      what == SDL_WINDOWEVENT_RESTORED) {
    painter_.Repaint();
  }
}

bool Input::KeyDown(const SDL_KeyboardEvent& key, pc::KeyBuffer& keys) {
  const SDL_Keycode code = key.keysym.sym;
  const uint16_t modifiers = key.keysym.mod;
  lastDownRepeated_ = key.repeat != 0;
  if (key.repeat != 0) return true;  // the PC's typematic repeats, not the desktop's
  textScancode_ = key.keysym.scancode;
  if (IsBreak(code, modifiers)) {
    realTime_.Break(keys);
    return false;
  }
  if (code == SDLK_PAUSE) {
    realTime_.Pause(keys);
    return true;
  }
  if (code == kHelpKey) {
    realTime_.Help(keys);
    return true;
  }
  if (WindowKey(code, modifiers)) return true;
  if (auto pc = PcKeyOf(code, modifiers)) {
    realTime_.Type(keys, *pc);
    repeater_.Press(key.keysym.scancode, *pc, realTime_.Now());
  }
  return true;
}

bool Input::WindowKey(SDL_Keycode code, uint16_t modifiers) {
  if ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && (modifiers & KMOD_ALT)) {
    painter_.ToggleFullScreen();
    if (!painter_.FullScreen()) SDL_ShowCursor(SDL_ENABLE);
  } else if (code == kMuteKey) {
    speaker_.SetMuted(!speaker_.Muted());
  } else if (code == SDLK_F12) {
    const std::string path = painter_.SaveScreenshot(png::ScreenshotDirectory(gameDirectory_));
    const std::string name = std::filesystem::path(path).filename().string();
    painter_.Note(path.empty() ? "Screenshot not saved" : "Screenshot " + name,
                  realTime_.Now() + kNoteMicros);
  } else {
    return false;
  }
  return true;
}

bool Input::ConfirmQuit() {
  const int64_t asked = realTime_.Now();
  repeater_.ReleaseAll();  // the key-up events of the moment go to the dialog
  const bool muted = speaker_.Muted();
  speaker_.SetMuted(true);  // a tone sounding as the question came would go on all the while
  const bool quit = PlayerConfirmsQuit(painter_.Window());
  speaker_.SetMuted(muted);
  if (!quit) pc::LeaveOutOfWallClock(realTime_.Now() - asked);
  return quit;
}

void Input::TextInput(const char* text, pc::KeyBuffer& keys) {
  if (lastDownRepeated_) return;  // the desktop's repeat of a held key
  for (uint16_t pc : PcKeysOfText(text)) {
    realTime_.Type(keys, pc);
    repeater_.Press(textScancode_, pc, realTime_.Now());
  }
}

}  // namespace devices::window
