// SPDX-License-Identifier: GPL-2.0-or-later
// The screen as a PNG file: F12 in the window (in the player's pictures folder) and the
// headless device's snapshots.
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
// Where F12 puts its screenshots: a "skyleap" folder in the player's pictures folder (as
// `xdg-user-dir PICTURES` names it), made when missing; `gameDirectory` when there is no
// pictures folder apart from the home directory itself.
std::filesystem::path ScreenshotDirectory(const std::filesystem::path& gameDirectory);

}  // namespace devices::png
