# The Debian package, built by "make package" (cpack) into the build folder as
# demo-json_<version>_<arch>.deb. Its library dependencies are computed from the executables.
# The Qt platform plugins are loaded at run time: the X11 one (and the offscreen one) come with
# libqt6gui6, which the window links; the Wayland one is a package of its own, recommended so
# that a Wayland session runs the window natively rather than through XWayland.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME demo-json)
set(CPACK_PACKAGE_VENDOR "The demo-json developers")
set(CPACK_PACKAGE_CONTACT "The demo-json developers <${DEMO_CONTACT_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "object to JSON serialization demo")
set(CPACK_PACKAGE_DESCRIPTION
    "A small Qt program, in French, that shows how a list of persons (last\n"
    "name, first name, age) is serialized to a one-line JSON document and read\n"
    "back. The document shows the list's inner state, its free slots included.\n"
    "The tool demo-json-cli runs the same commands without a window.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${DEMO_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# What Debian asks of every package: the licence in its copyright format, and a changelog.
set(package_doc ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
# The licence's text, indented by one space, its empty lines a lone ".".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " DEMO_LICENSE_TEXT " ${licence}")
configure_file(data/debian/copyright.in debian/copyright @ONLY)
execute_process(COMMAND date -R -u -d ${DEMO_RELEASE_DATE}
                OUTPUT_VARIABLE DEMO_RELEASE_TIME OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(data/debian/changelog.in debian/changelog @ONLY)
add_custom_command(OUTPUT debian/changelog.gz
    COMMAND gzip -9n -c debian/changelog > debian/changelog.gz
    DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog)
add_custom_target(demo_changelog ALL DEPENDS debian/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${package_doc})

# Lintian's word on the programs' fortified calls is a known false negative, said why there.
install(FILES data/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME ${CPACK_PACKAGE_NAME})

include(CPack)
