// Small writing helpers the records screens share: text at a window position, numbers in a
// field, and ruled lines.
#pragma once
#include <string>
#include <string_view>

#include "platform/console.h"

namespace records {

// Text colours of the records screens; 16 and more blink.
inline constexpr int kLightGrey = 7;
inline constexpr int kLightCyan = 11;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;
inline constexpr int kBlinkingLightCyan = 27;
inline constexpr int kBlinkingWhite = 31;

inline void WriteAt(int column, int row, std::string_view text) {
  platform::console::CursorTo(column, row);
  platform::console::Write(text);
}

// Numbers go through here: the console's Write also takes a single character.
inline void WriteNumber(long value, int width = 0) { platform::console::Write(value, width); }

inline void WriteNumberAt(int column, int row, long value, int width) {
  platform::console::CursorTo(column, row);
  platform::console::Write(value, width);
}

inline void WriteLine(std::string_view text) {
  platform::console::Write(text);
  platform::console::LineEnd();
}

// `text` right-aligned in `width` characters; longer text stays whole.
inline std::string PadLeft(std::string_view text, size_t width) {
  std::string padded(text.size() < width ? width - text.size() : 0, ' ');
  padded += text;
  return padded;
}

}  // namespace records
