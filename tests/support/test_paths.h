// SPDX-License-Identifier: GPL-2.0-or-later
// Where the tests find the built game, the supplied assets and the test sources (the fuzz
// inputs, the recorded sessions).
#pragma once

namespace testing_paths {
inline constexpr const char* kBinary = SKYLEAP_BINARY;
inline constexpr const char* kAssetsDir = SKYLEAP_ASSETS_DIR;
inline constexpr const char* kTestsDir = SKYLEAP_TESTS_DIR;
}  // namespace testing_paths
