# SPDX-License-Identifier: GPL-2.0-or-later
# What a desktop and `man` need of the installed game: the menu entry, the icon at the usual
# sizes (drawn at build time from the game's own pictures by tools/icon) and the manual page.
set(SKYLEAP_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
add_custom_command(
  OUTPUT ${SKYLEAP_ICON_DIR}/256x256/apps/skyleap.png
  COMMAND skyleap_icon ${SKYLEAP_ICON_DIR}
  DEPENDS skyleap_icon
  COMMENT "Drawing the icons")
add_custom_target(icons ALL DEPENDS ${SKYLEAP_ICON_DIR}/256x256/apps/skyleap.png)

set(SKYLEAP_INSTALLED_PROGRAM ${CMAKE_INSTALL_PREFIX}/${SKYLEAP_INSTALL_BINDIR}/skyleap)
configure_file(desktop/skyleap.desktop.in ${CMAKE_BINARY_DIR}/skyleap.desktop @ONLY)

install(FILES ${CMAKE_BINARY_DIR}/skyleap.desktop DESTINATION share/applications)

# What software centres show (AppStream). Its screenshots are web addresses, as AppStream wants:
# where docs/screens/ is published.
set(SKYLEAP_SCREENSHOT_URL https://skyleap.c-seed-99b63d7c.example/screens CACHE STRING
    "The web address of docs/screens/, for the AppStream screenshots")
configure_file(desktop/skyleap.metainfo.xml.in ${CMAKE_BINARY_DIR}/skyleap.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/skyleap.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${SKYLEAP_ICON_DIR}/ DESTINATION share/icons/hicolor)
configure_file(docs/skyleap.6.in ${CMAKE_BINARY_DIR}/skyleap.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/skyleap.6 DESTINATION share/man/man6)
# The player's guide with its pictures, as docs/ holds them.
install(FILES docs/PLAYING.md DESTINATION share/doc/skyleap)
install(DIRECTORY docs/screens/ DESTINATION share/doc/skyleap/screens FILES_MATCHING PATTERN "*.png")
