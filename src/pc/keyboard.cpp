// SPDX-License-Identifier: GPL-2.0-or-later
// Key pending and Read key on the BIOS keyboard buffer.
#include "pc/keyboard.h"

#include "pc/private/emulated_clock.h"
#include "pc/private/keyboard_internal.h"
#include "pc/private/machine_state.h"

namespace pc::detail {

namespace {

// Kept as an int so that -1, meaning none, stays apart from every scan code 0 to 255.
int pendingScanCode = -1;  // the second half of an extended key

uint8_t TakeKey() {
  if (pendingScanCode >= 0) {
    uint8_t scan = static_cast<uint8_t>(pendingScanCode);
    pendingScanCode = -1;
    return scan;
  }
  // Take needs a non-empty ring, so callers check KeyWaiting or wait first.
  uint16_t key = TheMachine().keys.Take();
  // Up is 0x4800: this call returns 0 and keeps 72 for the next.
  if ((key & 0xFF) == 0) {
    pendingScanCode = key >> 8;
    return 0;
  }
  return static_cast<uint8_t>(key & 0xFF);
}

bool KeyWaiting() { return pendingScanCode >= 0 || !TheMachine().keys.Empty(); }

}  // namespace

uint8_t ReadKeyUnannounced() {
  // A pending scan code is no longer in the ring, so waiting here could block with half a key
  // still to deliver.
  if (pendingScanCode < 0) {
    clock::Poll();
    clock::WaitForKeyboard();
  }
  return TakeKey();
}

void AnnounceWait(bool line) {
  Machine& machine = TheMachine();
  machine.cursorVisible = true;
  // Counted before CurrentDisplay is taken, so the device gets the visible cursor under a new
  // textVersion.
  TextChanged();
  TheDevice().WaitBegins(line ? WaitKind::Line : WaitKind::Key, CurrentDisplay());
}

void EndWait() {
  TheMachine().cursorVisible = false;
  TextChanged();
}

void DropHalfReadKey() { pendingScanCode = -1; }

void ResetKeyboard() { pendingScanCode = -1; }

}  // namespace pc::detail

namespace pc::keyboard {

bool KeyPending() {
  if (detail::KeyWaiting()) return true;
  detail::clock::Poll();
  return detail::KeyWaiting();
}

uint8_t ReadKey() {
  if (detail::KeyWaiting()) return detail::TakeKey();
  detail::clock::Poll();
  // Keys the poll brings in are returned without announcing a wait or showing the cursor.
  if (detail::KeyWaiting()) return detail::TakeKey();
  detail::AnnounceWait(false);
  uint8_t key = detail::ReadKeyUnannounced();
  detail::EndWait();
  return key;
}

}  // namespace pc::keyboard
