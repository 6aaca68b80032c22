# SPDX-License-Identifier: GPL-2.0-or-later
# The i386 toolchain: `make cross` builds the flight table with it, and qemu runs it.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(SKYLEAP_CROSS_TRIPLE i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/CrossDebian.cmake)
