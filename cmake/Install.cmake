# Installing like a Debian game: the executable in games/, the assets in share/mirrowen/
# (found from the executable's location), the desktop entry, the icon in the hicolor theme
# as SVG and PNG sizes, the AppStream metainfo, a compressed manual page made from --help,
# and the copyright and changelog in share/doc/mirrowen/. CPack builds a .deb whose
# dependencies dpkg-shlibdeps computes from the binaries.
include(GNUInstallDirs)
# Installing and packaging take what is built and never start a build themselves (the
# package command builds first; the install test must not rebuild under running tests).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(MIRROWEN_APP_ID org.mirrowen.Mirrowen)
set(MIRROWEN_ICON_SIZES 16 24 32 48 64 128 256 512)
set(MIRROWEN_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(MIRROWEN_MAN_PAGE ${CMAKE_BINARY_DIR}/mirrowen.6)
set(MIRROWEN_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.gz)
# Debian keeps games apart from other programs (/usr/games, on the default PATH).
set(MIRROWEN_INSTALL_GAMESDIR games)

add_executable(icon_raster tools/icon_raster.cpp)
target_compile_options(icon_raster PRIVATE ${MIRROWEN_WARNINGS})
target_link_libraries(icon_raster PRIVATE PkgConfig::SDL2)

set(icon_pngs)
foreach(size ${MIRROWEN_ICON_SIZES})
  list(APPEND icon_pngs ${MIRROWEN_ICON_DIR}/${size}x${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${icon_pngs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MIRROWEN_ICON_DIR}
  COMMAND icon_raster ${CMAKE_SOURCE_DIR}/assets/mirrowen.svg ${MIRROWEN_ICON_DIR} ${MIRROWEN_ICON_SIZES}
  DEPENDS icon_raster ${CMAKE_SOURCE_DIR}/assets/mirrowen.svg
  COMMENT "Rendering the icon's PNG sizes")
add_custom_command(
  OUTPUT ${MIRROWEN_MAN_PAGE}.gz
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
          bash ${CMAKE_SOURCE_DIR}/packaging/manpage.sh $<TARGET_FILE:mirrowen> ${MIRROWEN_MAN_PAGE}
  COMMAND gzip -9nf ${MIRROWEN_MAN_PAGE}
  DEPENDS mirrowen ${CMAKE_SOURCE_DIR}/packaging/manpage.sh
  COMMENT "Writing the manual page from --help")
add_custom_command(
  OUTPUT ${MIRROWEN_CHANGELOG}
  COMMAND bash ${CMAKE_SOURCE_DIR}/packaging/changelog.sh mirrowen ${PROJECT_VERSION} ${MIRROWEN_CHANGELOG}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog.sh
  COMMENT "Writing the package's changelog")
add_custom_target(desktop_files ALL DEPENDS ${icon_pngs} ${MIRROWEN_MAN_PAGE}.gz ${MIRROWEN_CHANGELOG})

install(TARGETS mirrowen RUNTIME DESTINATION ${MIRROWEN_INSTALL_GAMESDIR})
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/mirrowen
        PATTERN MANIFEST.txt EXCLUDE)
install(FILES packaging/${MIRROWEN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${MIRROWEN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES assets/mirrowen.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${MIRROWEN_APP_ID}.svg)
foreach(size ${MIRROWEN_ICON_SIZES})
  install(FILES ${MIRROWEN_ICON_DIR}/${size}x${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${MIRROWEN_APP_ID}.png)
endforeach()
install(FILES ${MIRROWEN_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/copyright ${MIRROWEN_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mirrowen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "block-placement puzzle with jewel pieces")
# Lines of the long description stay within 80 columns (lintian).
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Drag jewel pieces from a tray of three onto the board; every row and column\n"
       "you complete clears and scores, and the game ends when no piece fits. Four\n"
       "boards: a classic 8 x 8, a big 10 x 10, one against a 120-second clock with\n"
       "add-time jewels and one with countdown bombs; rockets fly along the lines\n"
       "they are cleared in. The game keeps the game in progress and the best scores\n"
       "and posts them to an online leaderboard.")
set(CPACK_PACKAGE_CONTACT "Mirrowen developers <dev@mirrowen.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Text is drawn with the system's DejaVu fonts; links open through xdg-open. libcurl is
# loaded at run time, so dpkg-shlibdeps does not see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libcurl4 | libcurl3-gnutls")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
