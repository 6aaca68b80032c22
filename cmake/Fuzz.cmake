# SPDX-License-Identifier: GPL-2.0-or-later
# The libFuzzer build: the whole game compiled by clang with coverage instrumentation (and,
# with SKYLEAP_SANITIZE, AddressSanitizer and UndefinedBehaviorSanitizer), plus the fuzz
# targets of tests/fuzz. Included right after project() by
#   cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DSKYLEAP_SANITIZE=ON \
#         -DSKYLEAP_TESTS=OFF -DCMAKE_PROJECT_skyleap_INCLUDE=cmake/Fuzz.cmake
# which is what `make fuzz` does.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "libFuzzer needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()
add_compile_options(-fsanitize=fuzzer-no-link)
# The targets are defined once the top-level file has run, with its compile options.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL include ${CMAKE_SOURCE_DIR}/tests/fuzz/CMakeLists.txt)
