// SPDX-License-Identifier: GPL-2.0-or-later
// Parses the headless key script as a stream: every "<" looks at most kLongestName + 1 bytes
// ahead, so parsing is linear in the script's length and its memory is the buffer's.
#include "devices/headless/key_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstring>

#include "pc/key_codes.h"

namespace devices::headless {

namespace {

using pc::keycode::kBackspace;
using pc::keycode::kEnter;
using pc::keycode::kEsc;

struct NamedKey {
  std::string_view name;
  ScriptKey::Kind kind;
  uint16_t key;
};

constexpr std::array<NamedKey, 14> kNamedKeys = {{
    {"up", ScriptKey::Kind::Key, pc::bufferword::kUp},
    {"down", ScriptKey::Kind::Key, pc::bufferword::kDown},
    {"left", ScriptKey::Kind::Key, pc::bufferword::kLeft},
    {"right", ScriptKey::Kind::Key, pc::bufferword::kRight},
    {"home", ScriptKey::Kind::Key, pc::bufferword::kHome},
    {"end", ScriptKey::Kind::Key, pc::bufferword::kEnd},
    {"del", ScriptKey::Kind::Key, pc::bufferword::kDelete},
    {"f10", ScriptKey::Kind::Key, pc::bufferword::F(10)},
    {"esc", ScriptKey::Kind::Key, kEsc},
    {"enter", ScriptKey::Kind::Key, kEnter},
    {"bs", ScriptKey::Kind::Key, kBackspace},
    {"lt", ScriptKey::Kind::Key, '<'},
    {"ctrl-break", ScriptKey::Kind::CtrlBreak, 0},
    {"pause", ScriptKey::Kind::Pause, 0},
}};

// About 500 years of retraces: longer waits never end either, and the retrace arithmetic of the
// device (times in microseconds) stays within 64 bits.
constexpr int64_t kLongestWait = int64_t{1} << 40;

std::optional<int64_t> WaitCount(std::string_view name) {
  constexpr std::string_view kWait = "wait ";
  if (name.substr(0, kWait.size()) != kWait) return std::nullopt;
  std::string_view digits = name.substr(kWait.size());
  int64_t count = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || count < 0)
    return std::nullopt;
  return count;
}

}  // namespace

KeyScriptReader::KeyScriptReader(ScriptBytes read) : read_(std::move(read)), buffer_(kBufferSize) {}

bool KeyScriptReader::Available(size_t count) {
  while (end_ - at_ < count && !ended_) {
    if (at_ > 0) {  // the unread rest to the front: the buffer never grows
      std::memmove(buffer_.data(), buffer_.data() + at_, end_ - at_);
      consumed_ += at_;
      end_ -= at_;
      at_ = 0;
    }
    const long got = read_(buffer_.data() + end_, buffer_.size() - end_);
    if (got < 0) problem_ = "cannot be read to its end";
    if (got <= 0) ended_ = true;
    if (got > 0) end_ += static_cast<size_t>(got);
  }
  return end_ - at_ >= count;
}

ScriptKey KeyScriptReader::Make(ScriptKey::Kind kind, uint16_t key) {
  ScriptKey made{kind, key, held_, retraces_};
  held_ = false;
  retraces_ = 0;
  return made;
}

std::optional<ScriptKey> KeyScriptReader::Next() {
  while (problem_.empty() && Available(1)) {
    char c = At(0);
    if (c == '<') {
      ScriptKey named;
      const Bracket bracket = Bracketed(named);
      if (bracket == Bracket::Key) return named;
      if (bracket == Bracket::Wait) continue;  // on to the key it holds
    }
    if (c == '\0') {
      problem_ =
          "holds a NUL byte (byte " + std::to_string(consumed_ + at_ + 1) + "): not a key script";
      return std::nullopt;
    }
    ++at_;
    if (c == '\r') {
      if (Available(1) && At(0) == '\n') ++at_;
      c = '\n';
    }
    return Make(ScriptKey::Kind::Key, c == '\n' ? kEnter : static_cast<uint8_t>(c));
  }
  if (held_) return Make(ScriptKey::Kind::Nothing, 0);
  return std::nullopt;
}

// A known <name> at the cursor is consumed into `named`; a <wait N> is consumed and adds to the
// hold of the next key. Otherwise nothing changes and "<" is literal.
KeyScriptReader::Bracket KeyScriptReader::Bracketed(ScriptKey& named) {
  Available(kLongestName + 2);
  const size_t limit = std::min(end_ - at_, kLongestName + 2);
  const void* found = limit > 1 ? std::memchr(buffer_.data() + at_ + 1, '>', limit - 1) : nullptr;
  if (!found) return Bracket::Literal;
  const size_t close =
      static_cast<size_t>(static_cast<const char*>(found) - (buffer_.data() + at_));
  std::string name(buffer_.data() + at_ + 1, close - 1);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (std::optional<int64_t> count = WaitCount(name)) {
    held_ = true;
    retraces_ = std::min(kLongestWait, retraces_ + std::min(kLongestWait, *count));
    at_ += close + 1;
    return Bracket::Wait;
  }
  for (const NamedKey& known : kNamedKeys) {
    if (known.name == name) {
      at_ += close + 1;
      named = Make(known.kind, known.key);
      return Bracket::Key;
    }
  }
  return Bracket::Literal;
}

ScriptBytes BytesOf(std::string_view text) {
  return [text, offset = size_t{0}](char* buffer, size_t size) mutable -> long {
    const size_t count = std::min(size, text.size() - offset);
    if (count > 0) std::memcpy(buffer, text.data() + offset, count);
    offset += count;
    return static_cast<long>(count);
  };
}

std::vector<ScriptKey> ParseKeyScript(std::string_view script) {
  KeyScriptReader reader(BytesOf(script));
  std::vector<ScriptKey> keys;
  while (std::optional<ScriptKey> key = reader.Next()) keys.push_back(*key);
  return keys;
}

}  // namespace devices::headless
