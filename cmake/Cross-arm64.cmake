# SPDX-License-Identifier: GPL-2.0-or-later
# The arm64 toolchain: `make cross` builds the flight table with it, and qemu runs it.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(SKYLEAP_CROSS_TRIPLE aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/CrossDebian.cmake)
