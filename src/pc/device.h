// SPDX-License-Identifier: GPL-2.0-or-later
// The one interface between the emulated PC and the devices that show it (src/devices/):
// headless, the SDL2 window, the terminal and the web page. No game code sees a device.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace pc {

// The 70 Hz display: retrace k (k = 1, 2, ...) begins at emulated time RetraceStart(k).
inline constexpr int64_t kFramesPerSecond = 70;
constexpr int64_t RetraceStart(int64_t k) { return k * 1000000 / kFramesPerSecond; }
// One retrace period in whole microseconds, the pace at which real-time devices redraw.
inline constexpr int64_t kFrameMicros = 1000000 / kFramesPerSecond;
inline constexpr int64_t kNoDeadline = INT64_MAX;
// The status bit is set for the first kRetraceMicros of each retrace period.
inline constexpr int64_t kRetraceMicros = 282;
// The last retrace begun by emulated time t (0 before the first one).
constexpr int64_t RetraceIndex(int64_t t) {
  int64_t k = t * kFramesPerSecond / 1000000;
  while (RetraceStart(k + 1) <= t) ++k;
  while (k > 0 && RetraceStart(k) > t) --k;
  return k;
}

struct TextCell {
  uint8_t character;  // code page 437
  uint8_t attribute;  // background << 4 | colour, bit 7 = blink
};

// What the PC shows at this moment.
struct DisplayState {
  bool graphicsMode = false;
  const TextCell* cells = nullptr;       // 80 x 25, row by row
  int cursorColumn = 0, cursorRow = 0;   // 0-based, physical screen
  bool cursorVisible = false;            // the game waits for a key or a line
  const uint8_t* frameBuffer = nullptr;  // the first 64,000 bytes are shown
  const uint8_t* palette = nullptr;      // 256 x (red, green, blue), 0..63
  uint64_t textVersion = 0;              // changes whenever a cell, the cursor or the mode changes
};

// The PC's keyboard buffer as a device fills it: a plain character is its code, an extended
// key is its scan code << 8 (the low byte 0). Full buffers drop keys, as the PC did.
class KeyBuffer {
 public:
  virtual ~KeyBuffer() = default;
  virtual void Type(uint16_t key) = 0;
  virtual void Break() = 0;  // Ctrl-Break, a closed window or a signal: ends the program (255)
  // The Pause key: the PC holds the program where it is, its clock standing still, until the
  // next key is typed; that key ends the pause and is not stored.
  virtual void Pause() = 0;
};

enum class WaitKind { Key, Line };

// What one jump came to, told once it is judged: a recording keeps it, a replay checks it.
struct JumpOutcome {
  int round = 0;  // -1: the test jump
  int hill = 0;   // 0..14
  std::string player;
  int metres = 0;
  int points = 0;            // tenths
  uint64_t randomState = 0;  // the random generator's state then
  bool operator==(const JumpOutcome&) const = default;
};

class Device {
 public:
  virtual ~Device() = default;
  // True when emulated time follows the wall clock (window, terminal); false for virtual time.
  virtual bool RealTime() const = 0;
  // Called once in each retrace while the graphics screen is up (when the program has finished
  // drawing that frame, at the latest as the retrace ends), and whenever the text changes.
  virtual void Present(const DisplayState& display) = 0;
  // Moves what was typed by `now` (emulated microseconds) into the buffer. Never blocks.
  virtual void PollInput(int64_t now, KeyBuffer& keys) = 0;
  // Blocks until input arrives or the emulated clock reaches `deadline`; returns the emulated
  // time then. In virtual time it may answer a later time: while the program waits for a key
  // no retrace is seen, so the headless device skips to its next key's, and a replay ends the
  // step where the recorded wall clock did. `programWaitsForKey` tells a scripted device that
  // the program is blocked on the keyboard (Read key, Read line) rather than sleeping through a
  // delay or a retrace.
  virtual int64_t WaitInput(int64_t now, int64_t deadline, bool programWaitsForKey,
                            KeyBuffer& keys) = 0;
  // The sleep step asked of WaitInput until `step` ended at `reached` (in real time the wall
  // clock decides: earlier when a key came, later after a stall). A recording keeps it.
  virtual void SleepEnded(int64_t /*step*/, int64_t /*reached*/) {}
  // The program begins to wait for a key or a line (the headless screen log takes a snapshot).
  virtual void WaitBegins(WaitKind kind, const DisplayState& display) = 0;
  // A jump has been judged (nothing of the game's screens or files).
  virtual void JumpJudged(const JumpOutcome& /*outcome*/) {}
  // Speaker: hertz > 0 sounds, 0 is silence.
  virtual void Tone(int hertz, int64_t now) = 0;
  // The program ends: restore the terminal, close the window, flush logs.
  virtual void Finish(const DisplayState& display) = 0;
};

}  // namespace pc
