# Installing and packaging: `cmake --install` puts the game, its content data, a desktop
# entry, the icon in the usual hicolor sizes and the README under the prefix; the game finds
# its data at ../share/ringpaw/ from its own executable. CPack makes a .deb whose
# dependencies are the Debian runtime packages of the libraries the game links.
install(FILES ${CMAKE_SOURCE_DIR}/data/content.json DESTINATION ${CMAKE_INSTALL_DATADIR}/ringpaw)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/ringpaw.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ringpaw)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ringpaw)
set(CPACK_PACKAGE_VENDOR "Ringpaw")
set(CPACK_PACKAGE_CONTACT "Ringpaw developers <ringpaw@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Arena party game: cats on bumper rings knock each other off a floating map")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# dpkg-shlibdeps names the runtime packages of every library the executable links; the font
# and the GL drivers are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, libgl1-mesa-dri")
include(CPack)
