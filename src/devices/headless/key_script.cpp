// Parses the headless key script.
#include "devices/headless/key_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>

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

constexpr std::array<NamedKey, 13> kNamedKeys = {{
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
}};

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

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

class Parser {
 public:
  explicit Parser(std::string_view script) : script_(script) {}

  std::vector<ScriptKey> Run() {
    while (at_ < script_.size()) {
      char c = script_[at_];
      if (c == '<' && Bracketed()) continue;
      ++at_;
      if (c == '\r') {
        if (at_ < script_.size() && script_[at_] == '\n') ++at_;
        c = '\n';
      }
      Add(ScriptKey::Kind::Key, c == '\n' ? kEnter : static_cast<uint8_t>(c));
    }
    if (held_) Add(ScriptKey::Kind::Nothing, 0);
    return keys_;
  }

 private:
  // A known <name> or <wait N> at the cursor: consumed. Otherwise false, "<" is literal.
  bool Bracketed() {
    size_t close = script_.find('>', at_ + 1);
    if (close == std::string_view::npos) return false;
    std::string name = Lower(script_.substr(at_ + 1, close - at_ - 1));
    if (std::optional<int64_t> count = WaitCount(name)) {
      held_ = true;
      retraces_ = std::min(kLongestWait, retraces_ + std::min(kLongestWait, *count));
      at_ = close + 1;
      return true;
    }
    for (const NamedKey& named : kNamedKeys) {
      if (named.name == name) {
        Add(named.kind, named.key);
        at_ = close + 1;
        return true;
      }
    }
    return false;
  }

  void Add(ScriptKey::Kind kind, uint16_t key) {
    keys_.push_back({kind, key, held_, retraces_});
    held_ = false;
    retraces_ = 0;
  }

  std::string_view script_;
  size_t at_ = 0;
  bool held_ = false;
  int64_t retraces_ = 0;
  std::vector<ScriptKey> keys_;
};

}  // namespace

std::vector<ScriptKey> ParseKeyScript(std::string_view script) { return Parser(script).Run(); }

}  // namespace devices::headless
