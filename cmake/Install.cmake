# Installing: `cmake --install` lays the game out as a desktop program does (the executable in
# bin/, the assets in share/zipline-rescue/, a menu entry, icons, AppStream metadata, a man page),
# and CPack makes a Debian package of that layout (scripts/package).
#
# The installed game finds its assets relative to its executable, so the same tree runs from
# /usr, from another prefix or unpacked into a scratch folder.

include(GNUInstallDirs)
set(ZIPLINE_ID com.ziplinerescue.game)
set(ZIPLINE_DATA_DIR ${CMAKE_INSTALL_DATADIR}/zipline-rescue)
file(RELATIVE_PATH ZIPLINE_ASSETS_FROM_EXE ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/zipline-rescue)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/engine/platform/Paths.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS ZIPLINE_ASSETS_FROM_EXE="${ZIPLINE_ASSETS_FROM_EXE}")

install(TARGETS zipline RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The developers' notes in the asset folders stay in the checkout.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${ZIPLINE_DATA_DIR} PATTERN "*.md" EXCLUDE)
# The music rendered at build time goes with the assets, where an installed game looks for it.
if(TARGET music)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/music/ DESTINATION ${ZIPLINE_DATA_DIR}/music FILES_MATCHING PATTERN "*.ogg")
endif()

# ---- menu entry and AppStream metadata ----
set(ZIPLINE_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/zipline-rescue.desktop
  ${ZIPLINE_PACKAGING_OUT}/${ZIPLINE_ID}.desktop COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/zipline-rescue.metainfo.xml
  ${ZIPLINE_PACKAGING_OUT}/${ZIPLINE_ID}.metainfo.xml @ONLY)
install(FILES ${ZIPLINE_PACKAGING_OUT}/${ZIPLINE_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZIPLINE_PACKAGING_OUT}/${ZIPLINE_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# ---- icons: the window's own picture, drawn at the sizes desktops look for ----
set(ZIPLINE_ICON_SVG ${CMAKE_SOURCE_DIR}/assets/art/app/window_icon.svg)
install(FILES ${ZIPLINE_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${ZIPLINE_ID}.svg)
find_program(RSVG_CONVERT rsvg-convert)
set(ZIPLINE_DESKTOP_FILES)
if(RSVG_CONVERT)
  foreach(size 16 24 32 48 64 128 256 512)
    set(png ${ZIPLINE_PACKAGING_OUT}/icons/${size}x${size}/${ZIPLINE_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ZIPLINE_PACKAGING_OUT}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${ZIPLINE_ICON_SVG}
      DEPENDS ${ZIPLINE_ICON_SVG} VERBATIM)
    list(APPEND ZIPLINE_DESKTOP_FILES ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(WARNING "rsvg-convert (Debian librsvg2-bin, see scripts/setup) is missing: no PNG icons are installed")
endif()

# ---- the man page, written from --help ----
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
if(HELP2MAN AND GZIP)
  set(man ${ZIPLINE_PACKAGING_OUT}/zipline.6.gz)
  add_custom_command(OUTPUT ${man}
    COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${HELP2MAN} -DGZIP=${GZIP} -DPROGRAM=$<TARGET_FILE:zipline>
      -DVERSION=${PROJECT_VERSION} -DOUT=${man} -DWORK=${ZIPLINE_PACKAGING_OUT}/man
      -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
    DEPENDS zipline ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake ${CMAKE_SOURCE_DIR}/packaging/zipline.h2m VERBATIM)
  list(APPEND ZIPLINE_DESKTOP_FILES ${man})
  install(FILES ${man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(WARNING "help2man (see scripts/setup) is missing: no man page is installed")
endif()
add_custom_target(desktop_files ALL DEPENDS ${ZIPLINE_DESKTOP_FILES})

# ---- the Debian package ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zipline-rescue)
set(CPACK_PACKAGE_VENDOR "Zipline Rescue")
set(CPACK_PACKAGE_CONTACT "Zipline Rescue developers <developers@zipline-rescue.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "physics puzzle game: drag a rope, slide people to safety")
set(CPACK_PACKAGE_DESCRIPTION "Zipline Rescue is a single-player physics puzzle game. Drag a rope from \
the hero across the level to the rescue point; while you hold, stick-figure people slide down it past \
lasers, saws, guns, bombs, glass, water, doors and portals. Save enough of them to win and earn up to \
three stars, over chapters of normal levels and three challenge families.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zipline-rescue.example/")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The libraries come from dpkg-shlibdeps; the fonts are read by path, so no tool can find them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-lato")
# Chinese, Japanese and Korean texts need it; the other languages play without.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
include(CPack)
