// The headless device's key script (SKYLEAP_KEYS): bytes typed as they stand, named keys in
// angle brackets and <wait N> to hold the next key for N retraces.
//
//   - A newline, a CR or a CR LF pair types Enter (13); every other byte is typed as it is.
//   - <up> <down> <left> <right> <home> <end> <del> <f10> are extended keys; <esc>, <enter>,
//     <bs> type 27, 13, 8; <lt> types "<"; <ctrl-break> interrupts the program. Names are
//     matched without regard to case.
//   - <wait N> holds the next key until N retraces (70 Hz) have begun since the previous key was
//     typed (or since the start); several waits in a row add up, to at most 2^40 retraces.
//     A trailing wait lets its time pass before the script counts as used up.
//   - A "<" that starts no known name (an unknown name, a malformed wait, no closing ">") is
//     typed literally, and so is the text after it.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace devices::headless {

struct ScriptKey {
  enum class Kind { Key, CtrlBreak, Nothing };
  Kind kind = Kind::Key;
  uint16_t key = 0;      // KeyBuffer code: a character, or a scan code << 8
  bool held = false;     // preceded by <wait N>
  int64_t retraces = 0;  // how long it is held
  bool operator==(const ScriptKey&) const = default;
};

std::vector<ScriptKey> ParseKeyScript(std::string_view script);

}  // namespace devices::headless
