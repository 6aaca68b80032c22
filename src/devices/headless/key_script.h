// SPDX-License-Identifier: GPL-2.0-or-later
// The headless device's key script (SKYLEAP_KEYS): bytes typed as they stand, named keys in
// angle brackets and <wait N> to hold the next key for N retraces. It is read as its keys are
// wanted, a piece at a time, so a script of any length takes the same memory.
//
//   - A newline, a CR or a CR LF pair types Enter (13); every other byte is typed as it is,
//     except NUL: a script holding a NUL byte is not a key script (the run ends with exit code 2).
//   - <up> <down> <left> <right> <home> <end> <del> <f10> are extended keys; <esc>, <enter>,
//     <bs> type 27, 13, 8; <lt> types "<"; <ctrl-break> interrupts the program; <pause> is the
//     Pause key (the next key ends the pause and is swallowed). Names are matched without
//     regard to case.
//   - <wait N> holds the next key until N retraces (70 Hz) have begun since the previous key was
//     typed (or since the start); several waits in a row add up, to at most 2^40 retraces.
//     A trailing wait lets its time pass before the script counts as used up.
//   - A "<" that starts no known name (an unknown name, a malformed wait, no closing ">" within
//     the next kLongestName + 1 bytes) is typed literally, and so is the text after it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devices::headless {

struct ScriptKey {
  enum class Kind { Key, CtrlBreak, Pause, Nothing };
  Kind kind = Kind::Key;
  uint16_t key = 0;      // KeyBuffer code: a character, or a scan code << 8
  bool held = false;     // preceded by <wait N>
  int64_t retraces = 0;  // how long it is held
  bool operator==(const ScriptKey&) const = default;
};

// The longest text between "<" and ">" that can name a key or a wait.
inline constexpr size_t kLongestName = 32;

// Reads up to `size` bytes into `buffer`: the count, 0 at the end, -1 when reading failed.
using ScriptBytes = std::function<long(char* buffer, size_t size)>;

// Turns a stream of script bytes into keys, holding at most kBufferSize bytes of it at a time.
class KeyScriptReader {
 public:
  static constexpr size_t kBufferSize = 64 * 1024;

  explicit KeyScriptReader(ScriptBytes read);
  // The next key; nothing when the script is used up or cannot be read (see Problem).
  std::optional<ScriptKey> Next();
  // Why the script stopped early ("" when it simply ended): a read error or a NUL byte.
  const std::string& Problem() const { return problem_; }

 private:
  bool Available(size_t count);  // at least `count` bytes unread in the buffer, reading more
  char At(size_t offset) const { return buffer_[at_ + offset]; }
  enum class Bracket { Literal, Wait, Key };
  Bracket Bracketed(ScriptKey& named);
  ScriptKey Make(ScriptKey::Kind kind, uint16_t key);

  ScriptBytes read_;
  std::vector<char> buffer_;
  size_t at_ = 0, end_ = 0;
  bool ended_ = false;
  uint64_t consumed_ = 0;  // bytes before the buffer's start, for the problem's position
  bool held_ = false;
  int64_t retraces_ = 0;
  std::string problem_;
};

// The keys of a whole script held in memory (tests and the fuzz check).
std::vector<ScriptKey> ParseKeyScript(std::string_view script);
// A byte source over text held in memory; `text` must outlive it.
ScriptBytes BytesOf(std::string_view text);

}  // namespace devices::headless
