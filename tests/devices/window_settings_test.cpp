// SPDX-License-Identifier: GPL-2.0-or-later
// The window's settings file: what its lines give, what is passed over, and its round trip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "devices/window/window_settings.h"
#include "support/game_run.h"

namespace {

using devices::window::ParseWindowSettings;
using devices::window::WindowSettings;

// The expected values stand in the order scale, full screen, sound, and {} means that none was
// set. A value out of range is ignored, not brought into range: neither scale=0 nor scale=9 sets a
// scale.
TEST(WindowSettingsFile, LinesGiveTheirSettingsAndTheRestIsPassedOver) {
  struct Case {
    const char* text;
    WindowSettings settings;
  };
  const Case cases[] = {
      {"scale=2\nfullscreen=yes\nsound=off\n", {2, true, false}},
      {" scale = 8 \r\nfullscreen=no\r\nsound=on", {8, false, true}},
      {"scale=0\nscale=9\nscale=22\nscale=-1\nscale=\n", {}},
      {"fullscreen=maybe\nsound=loud\nvolume=3\n=\n\n", {}},
      {"# scale=3\nscale=3 # a comment is no number\n", {}},
      {"scale=4\nscale=5\n", {5, std::nullopt, std::nullopt}},  // the last one counts
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseWindowSettings(c.text), c.settings);
  }
  // Past the bound nothing is read.
  EXPECT_EQ(
      ParseWindowSettings(std::string(devices::window::kLongestSettingsFile, '#') + "\nscale=2\n"),
      WindowSettings{});
}

// The variable must point at the scratch directory before the first load, or the test would read
// and overwrite the settings of whoever runs it. That first load also shows that a missing file
// gives unset settings.
TEST(WindowSettingsFile, SavedSettingsLoadAgainFromTheConfigDirectory) {
  const e2e::GameDir dir(e2e::GameDir::Contents::kNothing);
  setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
  EXPECT_EQ(devices::window::LoadWindowSettings(), WindowSettings{});
  const WindowSettings settings{3, true, false};
  ASSERT_TRUE(devices::window::SaveWindowSettings(settings));
  EXPECT_EQ(devices::window::WindowSettingsPath(), dir.Path() / "skyleap" / "window.conf");
  EXPECT_EQ(devices::window::LoadWindowSettings(), settings);
  // A save must leave no file behind under this second name.
  EXPECT_FALSE(dir.Exists("skyleap/window.conf.new"));
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
