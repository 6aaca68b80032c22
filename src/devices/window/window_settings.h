// SPDX-License-Identifier: GPL-2.0-or-later
// The window's own settings, kept between runs apart from the game's files: the scale, full
// screen and the sound key, in $XDG_CONFIG_HOME/skyleap/window.conf (~/.config without it).
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace devices::window {

struct WindowSettings {
  std::optional<int> scale;  // 1..kLargestWindowScale
  std::optional<bool> fullScreen;
  std::optional<bool> soundOn;
  bool operator==(const WindowSettings&) const = default;
};

// The longest settings file read; what is beyond it is not read.
inline constexpr size_t kLongestSettingsFile = 4096;

// "name=value" lines: scale=1..8, fullscreen=yes|no, sound=on|off; anything else (comments,
// unknown names, values out of range) is passed over, in one pass over the text.
WindowSettings ParseWindowSettings(std::string_view text);
std::string WindowSettingsText(const WindowSettings& settings);

// Where the settings are kept; empty when there is neither XDG_CONFIG_HOME nor HOME.
std::filesystem::path WindowSettingsPath();
// The settings kept, or none when there is no file (or it cannot be read).
WindowSettings LoadWindowSettings();
// Replaces the file through a temporary one; false when it cannot be written.
bool SaveWindowSettings(const WindowSettings& settings);

}  // namespace devices::window
