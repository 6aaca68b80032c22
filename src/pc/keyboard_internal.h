// Keyboard services the console's line input shares with Read key, and the codes the devices
// and the key script type into the keyboard buffer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pc/keyboard.h"

namespace pc::detail {

// Buffer codes of extended keys: the scan code in the high byte, the low byte 0.
namespace pckey {
constexpr uint16_t Extended(uint8_t scanCode) { return static_cast<uint16_t>(scanCode << 8); }
inline constexpr uint16_t kUp = Extended(keyboard::kScanUp);
inline constexpr uint16_t kDown = Extended(keyboard::kScanDown);
inline constexpr uint16_t kLeft = Extended(keyboard::kScanLeft);
inline constexpr uint16_t kRight = Extended(keyboard::kScanRight);
inline constexpr uint16_t kHome = Extended(keyboard::kScanHome);
inline constexpr uint16_t kEnd = Extended(keyboard::kScanEnd);
inline constexpr uint16_t kDelete = Extended(keyboard::kScanDelete);
// Keys the game has no use for: they reach the buffer all the same.
inline constexpr uint16_t kInsert = Extended(82);
inline constexpr uint16_t kPageUp = Extended(73);
inline constexpr uint16_t kPageDown = Extended(81);
// F1..F10 have the scan codes 59..68.
constexpr uint16_t F(int n) { return Extended(static_cast<uint8_t>(58 + n)); }
static_assert(F(10) == Extended(keyboard::kScanF10));
}  // namespace pckey

// Waits for the next key like Read key, without announcing the wait to the device.
uint8_t ReadKeyUnannounced();
// The program waits for input: the device is told, the cursor shows.
void AnnounceWait(bool line);
void EndWait();
// Forgets the scan code of an extended key whose 0 a one-key screen has read: line input
// takes no part of an extended key.
void DropHalfReadKey();
// Forgets a half-read extended key.
void ResetKeyboard();
// Forgets the sounding tone.
void ResetSpeaker();

}  // namespace pc::detail
