# SPDX-License-Identifier: GPL-2.0-or-later
# The flight table (tests/jump/bits/): the jump's arithmetic printed as bits, by a program of
# the game and the PC alone, so that it builds for other CPUs and for the browser as it does here.
set(SKYLEAP_TESTS_DIR ${CMAKE_SOURCE_DIR}/tests)
add_executable(flight_table ${SKYLEAP_TESTS_DIR}/jump/bits/flight_table.cpp
  ${SKYLEAP_TESTS_DIR}/support/flight_planner.cpp ${SKYLEAP_TESTS_DIR}/support/fresh_game.cpp
  ${CMAKE_SOURCE_DIR}/src/testing/bare_machine.cpp)
target_include_directories(flight_table PRIVATE ${SKYLEAP_TESTS_DIR})
target_link_libraries(flight_table PRIVATE skyleap_game)
if(EMSCRIPTEN)
  # Run by node, reading the checkout's assets straight from the disk.
  target_link_options(flight_table PRIVATE -fexceptions -sNODERAWFS -sALLOW_MEMORY_GROWTH)
  set_target_properties(flight_table PROPERTIES EXCLUDE_FROM_ALL ON)
endif()
