// SPDX-License-Identifier: GPL-2.0-or-later
// The page's key events as the PC's buffer words: PC keys as the page named them, typed
// characters through code page 437, releases ending the repeat, the Pause key, F1 and
// Ctrl-Break.
#include "devices/browser/browser_keys.h"

#include "devices/cp437.h"

namespace devices::browser {

bool Keys::Take(pc::KeyBuffer& keys) {
  page::KeyEvent event;
  while (page::NextKey(event)) {
    if (!Handle(event, keys)) return false;
  }
  for (uint16_t key : repeater_.Due(realTime_.Now())) realTime_.Type(keys, key);
  return true;
}

int64_t Keys::UntilNextRepeat(int64_t now) const {
  return repeater_.NextDue() == INT64_MAX ? INT64_MAX : repeater_.NextDue() - now;
}

// Returns false once the program has been interrupted.
bool Keys::Handle(const page::KeyEvent& event, pc::KeyBuffer& keys) {
  using Kind = page::KeyEvent::Kind;
  switch (event.kind) {
    case Kind::PcKey:
      Press(event.physicalKey, static_cast<uint16_t>(event.value), keys);
      return true;
    case Kind::Character:
      // Characters the PC cannot show are dropped.
      if (const int code = cp437::FromUnicode(static_cast<char32_t>(event.value)); code > 0) {
        Press(event.physicalKey, static_cast<uint16_t>(code), keys);
      }
      return true;
    case Kind::Release: repeater_.Release(event.physicalKey); return true;
    case Kind::ReleaseAll: repeater_.ReleaseAll(); return true;
    case Kind::Pause:
      repeater_.ReleaseAll();
      realTime_.Pause(keys);
      return true;
    case Kind::Help:
      repeater_.ReleaseAll();
      realTime_.Help(keys);
      return true;
    case Kind::Break: realTime_.Break(keys); return false;
    default: return true;
  }
}

void Keys::Press(int physicalKey, uint16_t key, pc::KeyBuffer& keys) {
  realTime_.Type(keys, key);
  repeater_.Press(physicalKey, key, realTime_.Now());
}

}  // namespace devices::browser
