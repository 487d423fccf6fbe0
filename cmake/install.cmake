# What `cmake --install` puts beside the binary and assets for a desktop: the launcher, the
# icons in the hicolor theme, the software-centre data and the package's copyright; and the
# Debian package `cpack -G DEB` makes of all of it.
set(LAGOON_APP_ID org.example.Lagoon)
# Debian looks for games in games/: a link there to the binary in bin/.
install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games\")
file(CREATE_LINK ../${CMAKE_INSTALL_BINDIR}/lagoon \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/lagoon\" SYMBOLIC)")
install(FILES ${PROJECT_SOURCE_DIR}/desktop/${LAGOON_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/${LAGOON_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/desktop/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lagoon)
# Debian wants the changelog compressed, reproducibly (no name or time in the gzip header).
set(LAGOON_CHANGELOG_GZ ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${LAGOON_CHANGELOG_GZ}
                   COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/desktop/changelog > ${LAGOON_CHANGELOG_GZ}
                   DEPENDS ${PROJECT_SOURCE_DIR}/desktop/changelog VERBATIM)
add_custom_target(lagoon_changelog ALL DEPENDS ${LAGOON_CHANGELOG_GZ})
install(FILES ${LAGOON_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lagoon)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lagoon)
set(CPACK_PACKAGE_VENDOR "The Lagoon developers")
set(CPACK_PACKAGE_CONTACT "The Lagoon developers <maintainers@users.noreply.c-seed-b572c079.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "virtual-pet game with a dolphin")
set(CPACK_PACKAGE_DESCRIPTION "A dolphin lives in the water in front of the camera; you feed it fish,
stroke it, throw it toys and teach it tricks with a whistle. Your friendship
with it, its food meter, a collection book and your settings are kept
between launches.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://lagoon.example.org/)
# The libraries come from dpkg-shlibdeps (the runtime packages, never the -dev ones); the UI's
# two faces are found through fontconfig and the GL drivers are opened at run time, so neither
# shows up there.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-quicksand, fonts-motoya-l-maruberi")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
