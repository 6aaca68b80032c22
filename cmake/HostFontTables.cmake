# SPDX-License-Identifier: GPL-2.0-or-later
# The font converter for a cross build (the browser's): compiled with this machine's C++
# compiler, since it runs during the build and reads Debian's fonts with this machine's zlib.
find_program(SKYLEAP_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
set(SKYLEAP_FONT_TABLES_TOOL ${CMAKE_BINARY_DIR}/host/skyleap_font_tables)
list(TRANSFORM SKYLEAP_FONT_TABLES_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
add_custom_command(
  OUTPUT ${SKYLEAP_FONT_TABLES_TOOL}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
  COMMAND ${SKYLEAP_HOST_CXX} -std=c++20 -O2 -I${CMAKE_SOURCE_DIR}/src
          ${SKYLEAP_FONT_TABLES_SOURCES} -lz -o ${SKYLEAP_FONT_TABLES_TOOL}
  DEPENDS ${SKYLEAP_FONT_TABLES_SOURCES}
  COMMENT "Building the font converter for this machine")
