# Installing and packaging: `cmake --install` puts the game, its content data, a desktop
# entry, the icon in the usual hicolor sizes and the README under the prefix; the game finds
# its data at ../share/ringpaw/ from its own executable. CPack makes a .deb whose
# dependencies are the Debian runtime packages of the libraries the game links.
install(FILES ${CMAKE_SOURCE_DIR}/data/content.json DESTINATION ${CMAKE_INSTALL_DATADIR}/ringpaw)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/ringpaw.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ringpaw)
# The systemd user timer that shows due reminders, installed where systemd looks for a user's
# units under /usr, /usr/local and ~/.local alike, and not switched on (the README says how).
# The service names the installed executable, so it is written when installing, for the prefix
# of that install (cpack's /usr included).
install(CODE "
  set(bindir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  set(docdir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/doc/ringpaw\")
  configure_file(\"${CMAKE_SOURCE_DIR}/packaging/ringpaw-reminders.service.in\"
                 \"${CMAKE_BINARY_DIR}/ringpaw-reminders.service\" @ONLY)
")
install(FILES ${CMAKE_BINARY_DIR}/ringpaw-reminders.service
              ${CMAKE_SOURCE_DIR}/packaging/ringpaw-reminders.timer
        DESTINATION ${CMAKE_INSTALL_DATADIR}/systemd/user)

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
