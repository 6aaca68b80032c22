// The screen as a PNG file: F12 in the window (in the game directory) and the headless
// device's snapshots.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace devices::png {

// Writes `pixels` (0xRRGGBB, row by row) as an 8-bit RGB PNG; false when the file cannot be
// written.
bool WritePng(const std::filesystem::path& path, const uint32_t* pixels, int width, int height);
// The first "skyleap-NNN.png" (NNN from 001) not yet in `directory`.
std::filesystem::path NextScreenshotName(const std::filesystem::path& directory);

}  // namespace devices::png
