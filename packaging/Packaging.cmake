# The Debian package: the program with its cases, help page, desktop entry, metainfo and
# icon, depending on Debian's Qt 6 libraries and the fonts that stand in for Arial.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelkan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zelkan developers <zelkan@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cage-arithmetic Latin-square puzzles")
set(CPACK_PACKAGE_DESCRIPTION
    "Zelkan loads, plays, checks and solves cage-arithmetic Latin-square puzzles\n\
on boards of 4 x 4 to 9 x 9 cells, showing the search and playing the solution in.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), fonts-liberation2")
include(CPack)
