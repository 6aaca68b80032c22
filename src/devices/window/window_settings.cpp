// SPDX-License-Identifier: GPL-2.0-or-later
// The window's settings file: read within a bound, written through a temporary file.
#include "devices/window/window_settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "devices/window/window_device.h"

namespace devices::window {

namespace {

// Returns a view into the caller's text and copies nothing. A '\r' is cut only at the end, so
// lines ending in "\r\n" read the same as plain ones.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// The match is exact, case included: "Yes" gives nullopt, and the caller then leaves the setting
// as it was.
std::optional<bool> YesOrNo(std::string_view value, std::string_view yes, std::string_view no) {
  if (value == yes) return true;
  if (value == no) return false;
  return std::nullopt;
}

// Splits at the first '='. A later line overrides an earlier one, but only with a valid value:
// "scale=3" followed by "scale=x" leaves 3.
void ApplyLine(std::string_view line, WindowSettings& settings) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return;
  const std::string_view name = Trim(line.substr(0, equals));
  const std::string_view value = Trim(line.substr(equals + 1));
  // One character is compared as a digit, so "12", "03" and an empty value fail on size and "0"
  // fails on range. This form holds only while kLargestWindowScale is at most 9.
  if (name == "scale" && value.size() == 1 && value[0] >= '1' &&
      value[0] <= '0' + kLargestWindowScale) {
    settings.scale = value[0] - '0';
  } else if (name == "fullscreen") {
    if (auto on = YesOrNo(value, "yes", "no")) settings.fullScreen = on;
  } else if (name == "sound") {
    if (auto on = YesOrNo(value, "on", "off")) settings.soundOn = on;
  }
}

// write may take only part of the text, so the loop goes on from what was taken; an error or a
// write of nothing fails the whole.
bool WriteAll(int fd, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

WindowSettings ParseWindowSettings(std::string_view text) {
  WindowSettings settings;
  text = text.substr(0, kLongestSettingsFile);
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    if (!Trim(line).starts_with('#')) ApplyLine(line, settings);
    // A last line without '\n' removes just what is left, since end + 1 would wrap to 0 there and
    // the loop would never finish.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return settings;
}

// An unset option gets no line, so it is still unset when the text is parsed again.
std::string WindowSettingsText(const WindowSettings& settings) {
  std::string text =
      "# Hobrik's Skyleap: the window's own settings (the game's are in config.hob)\n";
  if (settings.scale) text += "scale=" + std::to_string(*settings.scale) + "\n";
  if (settings.fullScreen)
    text += std::string("fullscreen=") + (*settings.fullScreen ? "yes" : "no") + "\n";
  if (settings.soundOn) text += std::string("sound=") + (*settings.soundOn ? "on" : "off") + "\n";
  return text;
}

std::filesystem::path WindowSettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  std::filesystem::path base;
  if (config != nullptr && config[0] == '/') {
    base = config;
  } else if (home != nullptr && home[0] == '/') {
    base = std::filesystem::path(home) / ".config";
  } else {
    return {};
  }
  return base / "skyleap" / "window.conf";
}

WindowSettings LoadWindowSettings() {
  const std::filesystem::path path = WindowSettingsPath();
  if (path.empty()) return {};
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text(kLongestSettingsFile, '\0');
  size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = read(fd, text.data() + got, text.size() - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  // Cuts the unused zero bytes, which would otherwise cling to a last line without '\n' and spoil
  // its value.
  text.resize(got);
  return ParseWindowSettings(text);
}

bool SaveWindowSettings(const WindowSettings& settings) {
  const std::filesystem::path path = WindowSettingsPath();
  if (path.empty()) return false;
  std::error_code error;
  // A failure here is not checked, because the open below then fails too.
  std::filesystem::create_directories(path.parent_path(), error);
  const std::filesystem::path temporary = path.string() + ".new";
  std::filesystem::remove(temporary, error);  // a leftover of a run that was cut short
  // O_EXCL refuses a name that already exists, which is why a leftover is removed first.
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // The bytes are synced before the rename, so that the new name does not reach the disk ahead of
  // its content.
  const bool written = WriteAll(fd, WindowSettingsText(settings)) && fsync(fd) == 0;
  close(fd);
  // Both names share a directory, so rename swaps the file in one step; until then the old
  // settings stand untouched.
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace devices::window
