// Keyboard services the console's line input shares with Read key.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform::detail {

// Waits for the next key like Read key, without announcing the wait to the device.
uint8_t ReadKeyUnannounced();
// The program waits for input: the device is told, the cursor shows.
void AnnounceWait(bool line);
void EndWait();
// Forgets the scan code of an extended key whose 0 a one-key screen has read: line input
// takes no part of an extended key.
void DropHalfReadKey();
// Forgets a half-read extended key and the sounding tone.
void ResetKeyboard();
// The screen log's line for a tone that sounded for `micros` of emulated time.
std::string ToneLine(int hertz, int64_t micros);
// Every tone of this run so far, as ToneLine gives them.
const std::vector<std::string>& ToneLog();

}  // namespace platform::detail
