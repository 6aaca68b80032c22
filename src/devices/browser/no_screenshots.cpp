// The page keeps no picture files: the headless device, linked in as the machine's fallback,
// finds that a snapshot cannot be written.
#include "platform/sdl_screenshot.h"

namespace platform::screenshot {

bool WritePng(const std::filesystem::path&, const uint32_t*, int, int) { return false; }

}  // namespace platform::screenshot
