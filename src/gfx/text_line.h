// The graphics unit's messages on the console: each is one whole line.
#pragma once
#include <string_view>

#include "platform/console.h"

namespace gfx {

inline void WriteLine(std::string_view text) {
  platform::console::Write(text);
  platform::console::LineEnd();
}

}  // namespace gfx
