# SPDX-License-Identifier: GPL-2.0-or-later
# The browser game: the same program compiled to WebAssembly by Emscripten, every game file
# embedded in it, and the page that runs it, laid out in SKYLEAP_WEB_DIR (`make web`).
set(SKYLEAP_WEB_DIR ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Where the page and the game go")
set(SKYLEAP_PAGE_DIR ${CMAKE_SOURCE_DIR}/src/devices/browser/page)

# C++ exceptions end the game's every run (Halt, run-time errors); Asyncify lets a wait for a
# key, a delay or a retrace sleep in the browser's event loop.
target_compile_options(skyleap_pc PUBLIC -fexceptions)  # and so everything built on the PC
file(GLOB SKYLEAP_WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
target_link_options(skyleap PRIVATE
  -fexceptions -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH
  -sMODULARIZE -sEXPORT_NAME=createSkyleap -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=FS
  --post-js ${CMAKE_SOURCE_DIR}/src/devices/browser/program_end.js
  --embed-file ${CMAKE_SOURCE_DIR}/assets@/assets)
set_target_properties(skyleap PROPERTIES
  LINK_DEPENDS "${SKYLEAP_WEB_ASSETS};${CMAKE_SOURCE_DIR}/src/devices/browser/program_end.js")

set(SKYLEAP_PAGE_FILES ${SKYLEAP_PAGE_DIR}/index.html ${SKYLEAP_PAGE_DIR}/skyleap-page.js
                       ${SKYLEAP_PAGE_DIR}/skyleap-painter.js ${SKYLEAP_PAGE_DIR}/skyleap-touch.js
                       ${SKYLEAP_PAGE_DIR}/skyleap-sw.js)
# The icons as the native build draws them (tools/icon; `make web` builds them first).
set(SKYLEAP_ICON_DIR ${CMAKE_SOURCE_DIR}/build/release/icons CACHE PATH "The drawn icons, NxN/apps/skyleap.png")
find_program(SKYLEAP_NODE NAMES node nodejs REQUIRED)
add_custom_target(web ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SKYLEAP_WEB_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${SKYLEAP_PAGE_FILES} $<TARGET_FILE_DIR:skyleap>/skyleap.js
          $<TARGET_FILE_DIR:skyleap>/skyleap.wasm ${SKYLEAP_WEB_DIR}
  COMMAND ${SKYLEAP_NODE} ${CMAKE_SOURCE_DIR}/scripts/finish_web.mjs ${SKYLEAP_WEB_DIR} ${SKYLEAP_ICON_DIR}
  DEPENDS skyleap ${SKYLEAP_PAGE_FILES} ${CMAKE_SOURCE_DIR}/scripts/finish_web.mjs
  COMMENT "Laying out the page in ${SKYLEAP_WEB_DIR}")
