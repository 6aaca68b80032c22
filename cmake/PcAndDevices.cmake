# SPDX-License-Identifier: GPL-2.0-or-later
# The emulated PC (src/pc/) with the glyph tables converted at build time from Debian's console
# fonts, the devices that show it (src/devices/), and the hooks in-process tests use (src/testing/).
if(NOT EMSCRIPTEN AND NOT SKYLEAP_FLIGHT_TABLE_ONLY)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(NCURSESW REQUIRED IMPORTED_TARGET ncursesw)
  find_package(PNG REQUIRED)
  find_package(ZLIB REQUIRED)
endif()

# The union of the VGA fonts, each size with the Uni2 font first; glyphs the 8x8 fonts lack
# are derived from the 8x16 ones by the converter.
set(SKYLEAP_FONT_DIR /usr/share/consolefonts CACHE PATH "Debian's console fonts (console-setup-linux)")
file(GLOB SKYLEAP_VGA8_FONTS ${SKYLEAP_FONT_DIR}/*-VGA8.psf.gz)
file(GLOB SKYLEAP_VGA16_FONTS ${SKYLEAP_FONT_DIR}/*-VGA16.psf.gz)
if(NOT EXISTS ${SKYLEAP_FONT_DIR}/Uni2-VGA8.psf.gz OR NOT EXISTS ${SKYLEAP_FONT_DIR}/Uni2-VGA16.psf.gz)
  message(FATAL_ERROR "Debian's console fonts are missing: run scripts/setup.sh "
                      "(package console-setup-linux)")
endif()
list(SORT SKYLEAP_VGA8_FONTS)
list(SORT SKYLEAP_VGA16_FONTS)
set(SKYLEAP_FONTS ${SKYLEAP_FONT_DIR}/Uni2-VGA8.psf.gz ${SKYLEAP_VGA8_FONTS}
                  ${SKYLEAP_FONT_DIR}/Uni2-VGA16.psf.gz ${SKYLEAP_VGA16_FONTS})

set(SKYLEAP_FONT_TABLES_SOURCES tools/font_tables.cpp src/devices/cp437.cpp)
if(CMAKE_CROSSCOMPILING)
  # The converter runs here, at build time: built by this machine's own compiler.
  include(cmake/HostFontTables.cmake)
else()
  find_package(ZLIB REQUIRED)
  add_executable(skyleap_font_tables ${SKYLEAP_FONT_TABLES_SOURCES})
  target_include_directories(skyleap_font_tables PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(skyleap_font_tables PRIVATE ZLIB::ZLIB)
  set(SKYLEAP_FONT_TABLES_TOOL skyleap_font_tables)
endif()
set(SKYLEAP_FONT_SOURCE ${CMAKE_BINARY_DIR}/generated/font_glyphs.cpp)
add_custom_command(
  OUTPUT ${SKYLEAP_FONT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${SKYLEAP_FONT_TABLES_TOOL} ${SKYLEAP_FONT_SOURCE} ${SKYLEAP_FONTS}
  DEPENDS ${SKYLEAP_FONT_TABLES_TOOL} ${SKYLEAP_FONTS}
  COMMENT "Converting the console fonts into glyph tables")

file(GLOB SKYLEAP_PC_SOURCES CONFIGURE_DEPENDS src/pc/*.cpp)
add_library(skyleap_pc STATIC ${SKYLEAP_PC_SOURCES} ${SKYLEAP_FONT_SOURCE})
target_include_directories(skyleap_pc PUBLIC ${CMAKE_SOURCE_DIR}/src)

if(SKYLEAP_FLIGHT_TABLE_ONLY)
  return()
endif()

file(GLOB_RECURSE SKYLEAP_DEVICE_SOURCES CONFIGURE_DEPENDS src/devices/*.cpp)
if(EMSCRIPTEN)
  # In the browser the page is the one device: no window, terminal, headless runs or PNG files,
  # and no recorder, since the page starts the program with no options.
  list(FILTER SKYLEAP_DEVICE_SOURCES EXCLUDE REGEX "/devices/(window|terminal|headless|recorder|capture)/|/png_writer\\.cpp$")
else()
  list(FILTER SKYLEAP_DEVICE_SOURCES EXCLUDE REGEX "/devices/browser/")
endif()
add_library(skyleap_devices STATIC ${SKYLEAP_DEVICE_SOURCES})
target_link_libraries(skyleap_devices PUBLIC skyleap_pc)

if(NOT EMSCRIPTEN)
  target_link_libraries(skyleap_devices PRIVATE PkgConfig::SDL2 PkgConfig::NCURSESW PNG::PNG)
  file(GLOB SKYLEAP_TESTING_SOURCES CONFIGURE_DEPENDS src/testing/*.cpp)
  # Built only for what links it (tests, benchmarks, fuzzers), never for the program alone.
  add_library(skyleap_testing STATIC EXCLUDE_FROM_ALL ${SKYLEAP_TESTING_SOURCES})
  target_link_libraries(skyleap_testing PUBLIC skyleap_pc skyleap_devices)
endif()
