# What `cmake --install` puts in place, and the Debian package that
# `cpack -G DEB` makes of it. Included last by the top-level CMakeLists.txt,
# so that every program target is known here.
include(GNUInstallDirs)

set(MOBREX_APP_ID io.github.mobrex.Mobrex)
set(MOBREX_DIST ${CMAKE_CURRENT_LIST_DIR})

install(TARGETS mobrex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The command-line companion, once the project has it.
if(TARGET mobrex-map)
    install(TARGETS mobrex-map RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${MOBREX_DIST}/${MOBREX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${MOBREX_DIST}/${MOBREX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${MOBREX_DIST}/${MOBREX_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${MOBREX_APP_ID}.xml)
install(FILES ${MOBREX_DIST}/icons/${MOBREX_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${MOBREX_DIST}/icons/${size}/${MOBREX_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The Debian package. Its dependencies are those of the programs' libraries
# as dpkg-shlibdeps finds them; the MIME database, the menu and the icon
# cache are brought up to date by the triggers of the packages that own them.
set(CPACK_PACKAGE_NAME mobrex)
set(CPACK_PACKAGE_VENDOR Mobrex)
set(CPACK_PACKAGE_CONTACT "Mobrex developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "level editor for the race maps of the racing game vezzo")
set(CPACK_PACKAGE_DESCRIPTION
    "Paint the 16 x 16 grid of a race map, place its flags, set the level's parameters, save the map as the game reads it and start the game on it, through Wine when the game is a Windows program.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS wine)
include(CPack)
