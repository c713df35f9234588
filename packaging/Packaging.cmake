# The Debian package: the program with its cases, help page, desktop entry, metainfo,
# icons, manual pages, copyright and changelog, depending on the packages of the libraries
# its programs link and on the fonts that stand in for Arial. lintian finds nothing to say
# about it (the test packaging.lintian holds that).
include(GNUInstallDirs)

# Manual pages and the changelog go in compressed, as Debian's policy has them; gzip -n
# leaves out the time stamp so that every build gives the same bytes.
find_program(ZELKAN_GZIP gzip REQUIRED)
set(ZELKAN_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(ZELKAN_COMPRESSED)
foreach(page man/zelkan.6 man/zelkan-cli.1 doc/changelog)
  get_filename_component(name ${page} NAME)
  set(out ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${ZELKAN_GZIP} -9nc ${ZELKAN_PACKAGING}/${page} > ${out}
    DEPENDS ${ZELKAN_PACKAGING}/${page} VERBATIM)
  list(APPEND ZELKAN_COMPRESSED ${out})
endforeach()
add_custom_target(zelkan_packaging_files ALL DEPENDS ${ZELKAN_COMPRESSED})

install(FILES ${CMAKE_BINARY_DIR}/packaging/zelkan.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/packaging/zelkan-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${ZELKAN_PACKAGING}/doc/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zelkan)

# zelkan-cli is a static program on purpose (src/cli/CMakeLists.txt); lintian is told so.
get_property(ZELKAN_CLI_STATIC GLOBAL PROPERTY ZELKAN_CLI_STATIC)
if(ZELKAN_CLI_STATIC)
  install(FILES ${ZELKAN_PACKAGING}/lintian/zelkan DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides)
endif()

# The icon in the usual sizes beside the scalable one: the title bar and the menus show it
# without Qt's SVG plugin (rendered from the SVG with rsvg-convert).
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES ${ZELKAN_PACKAGING}/icons/${size}x${size}/org.zelkan.Zelkan.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelkan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Zelkan developers <developers@zelkan.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cage-arithmetic Latin-square puzzles")
set(CPACK_PACKAGE_DESCRIPTION
    "Zelkan loads, plays, checks and solves cage-arithmetic Latin-square\n\
puzzles on boards of 4 x 4 to 9 x 9 cells, showing the search and playing\n\
the solution in. zelkan-cli, its headless companion, verifies, solves,\n\
renders and generates puzzles for authors and scripts.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zelkan.example.org/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A game: its commands lie in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries' packages come from the binaries themselves: dpkg-shlibdeps reads what each
# program links (its NEEDED entries) and names the package of each library, with the
# version its symbols need, so a library linked later cannot be left out of Depends (the
# test packaging.lintian checks every linked library's package against the field). Only
# what no binary links is named here: the fonts that stand in for Arial.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
include(CPack)
