// SPDX-License-Identifier: GPL-2.0-or-later
// Where the tests find the built game, the supplied assets and the fixture files.
#pragma once

namespace testing_paths {
inline constexpr const char* kBinary = SKYLEAP_BINARY;
inline constexpr const char* kAssetsDir = SKYLEAP_ASSETS_DIR;
inline constexpr const char* kFixturesDir = SKYLEAP_FIXTURES_DIR;
}  // namespace testing_paths
