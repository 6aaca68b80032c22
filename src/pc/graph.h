// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics library: a loadable user driver "VGA256" found as a driver file on disk, with
// detection, initialisation into 320x200x256, result codes and messages, close and pixel read.
#pragma once
#include <cstdint>
#include <string>

namespace pc::graph {

inline constexpr int16_t grOk = 0;
inline constexpr int16_t grNotDetected = -2;
inline constexpr int16_t grFileNotFound = -3;
inline constexpr int16_t grInvalidDriver = -4;
inline constexpr int16_t grError = -11;
inline constexpr int16_t grIoError = -12;  // the driver file is there but cannot be read
inline constexpr int16_t kAdapterMcga = 2;
inline constexpr int16_t kAdapterVga = 9;
// The driver file's name in its directory.
inline constexpr const char* kDriverFileName = "VGA256.BGI";

using DetectFunction = int16_t (*)();

// Registers a user driver and its detection function; returns the driver number (harmless to
// call again with the same name).
int16_t InstallUserDriver(const std::string& name, DetectFunction detect);
// driver 0 = auto-detect (the user drivers' detection functions are asked); mode is filled in.
// path: directory of the driver file, empty = the current directory.
void InitGraph(int16_t& driver, int16_t& mode, const std::string& path);
// The result of the last InitGraph: 0 success, -3 driver file not found, others fatal (-4 not
// a driver file, -12 the file cannot be read).
int16_t GraphResult();
std::string GraphErrorMsg(int16_t code);
// The adapter fitted in this PC: 9 = VGA.
int16_t DetectAdapter();
// Back to the text mode active before InitGraph; nothing when not initialised.
void CloseGraph();
bool GraphicsActive();
// Palette index of a screen pixel; 0 outside the screen.
uint8_t GetPixel(int x, int y);

}  // namespace pc::graph
