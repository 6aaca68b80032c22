// Key pending and Read key on the PC keyboard buffer. Keys are PC codes: a plain character as it is, an
// extended key as 0 followed by its scan code (Up 72, Down 80, Left 75, Right 77, Home 71,
// End 79, Delete 83, F10 68); Esc 27, Enter 13, Backspace 8.
#pragma once
#include <cstdint>

namespace pc::keyboard {

inline constexpr uint8_t kEsc = 27;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kScanUp = 72;
inline constexpr uint8_t kScanDown = 80;
inline constexpr uint8_t kScanLeft = 75;
inline constexpr uint8_t kScanRight = 77;
inline constexpr uint8_t kScanHome = 71;
inline constexpr uint8_t kScanEnd = 79;
inline constexpr uint8_t kScanDelete = 83;
inline constexpr uint8_t kScanF10 = 68;

// True when a key is waiting. Never waits.
bool KeyPending();
// Waits for a key and returns one character, without echo. An extended key returns 0 first
// and its scan code on the next call.
uint8_t ReadKey();

}  // namespace pc::keyboard
