# Installing the game: both programs, the content under share/zorel-cubes (found beside the program at
# run time), the desktop entry, its icons and AppStream file, the licences; and the Debian package that
# CPack makes of them (./scripts/package).
set(ZOREL_APP_ID org.zorelcubes.ZorelCubes)
set(ZOREL_PACKAGING ${PROJECT_SOURCE_DIR}/packaging/linux)

# Games go to games/ (/usr/games on Debian, on every user's PATH); share/ stays its sibling, where the
# program looks for its content.
install(TARGETS zorel-cubes zorel-levels RUNTIME DESTINATION games)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zorel-cubes)
install(FILES ${ZOREL_PACKAGING}/${ZOREL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZOREL_PACKAGING}/${ZOREL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${ZOREL_PACKAGING}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# Debian's place for the licences; the manual pages and the changelog compressed as its policy asks.
set(ZOREL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/zorel-cubes)
install(FILES ${ZOREL_PACKAGING}/copyright DESTINATION ${ZOREL_DOC_DIR})
find_program(GZIP_PROGRAM gzip REQUIRED)
set(ZOREL_GZIPPED)
foreach(name zorel-cubes.6 zorel-levels.6 changelog)
  set(gz ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${gz}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
                     COMMAND ${GZIP_PROGRAM} -9 -n -c ${ZOREL_PACKAGING}/${name} > ${gz}
                     DEPENDS ${ZOREL_PACKAGING}/${name} VERBATIM)
  list(APPEND ZOREL_GZIPPED ${gz})
endforeach()
add_custom_target(zorel_packaging_files ALL DEPENDS ${ZOREL_GZIPPED})
install(FILES ${CMAKE_BINARY_DIR}/packaging/zorel-cubes.6.gz ${CMAKE_BINARY_DIR}/packaging/zorel-levels.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${ZOREL_DOC_DIR})

set(CPACK_PACKAGE_NAME zorel-cubes)
set(CPACK_PACKAGE_VENDOR "The Zorel Cubes developers")
set(CPACK_PACKAGE_CONTACT "The Zorel Cubes developers <developers@zorelcubes.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 3D puzzle game: tap the cubes out of the arrangement")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened when first used (engine/net/CurlLibrary.h, game/save/CryptoLibrary.h), so no NEEDED entry names
# them for the dependencies found from the programs; libcurl 7.85 brought the protocol options the client
# sets.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4 (>= 7.85.0), libssl3 (>= 3.0.0)")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Each level is an arrangement of cubes. A cube slides out along its own\n"
       "direction when tapped, unless a cube that stands in its way has not begun\n"
       "to leave, in which case it bumps. Turn the arrangement by dragging; clear\n"
       "the last cube to win.\n"
       "The package also holds zorel-levels, the level authoring tool.")
include(CPack)
