# SPDX-License-Identifier: GPL-2.0-or-later
# What the two cross toolchains share: Debian's cross compiler SKYLEAP_CROSS_TRIPLE-g++
# (scripts/setup.sh --cross) and its libraries in /usr/SKYLEAP_CROSS_TRIPLE; this machine's
# programs still run the build (the font converter).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${SKYLEAP_CROSS_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${SKYLEAP_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
