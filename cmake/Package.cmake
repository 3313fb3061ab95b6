# The installed files beside the program (the man page, the default
# KARVO.CTL, an example karvo.conf, the bash completion) and the Debian
# package that `cpack -G DEB` makes of them in the build folder.

# The man page is installed compressed, as Debian wants it; man reads it so.
find_program(KARVO_GZIP gzip REQUIRED)
set(karvo_man_page "${PROJECT_BINARY_DIR}/man/karvo.1")
add_custom_command(OUTPUT "${karvo_man_page}.gz"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/man"
  COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/docs/karvo.1" "${karvo_man_page}"
  COMMAND ${KARVO_GZIP} -9 -n -f "${karvo_man_page}"
  DEPENDS "${PROJECT_SOURCE_DIR}/docs/karvo.1"
  VERBATIM)
add_custom_target(karvo_man_page ALL DEPENDS "${karvo_man_page}.gz")

install(FILES "${karvo_man_page}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${PROJECT_SOURCE_DIR}/demo/KARVO.CTL" DESTINATION "${CMAKE_INSTALL_DATADIR}/karvo")
install(FILES "${PROJECT_SOURCE_DIR}/package/karvo.conf" DESTINATION "${CMAKE_INSTALL_DOCDIR}/examples")
install(FILES "${PROJECT_SOURCE_DIR}/package/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(FILES "${PROJECT_SOURCE_DIR}/package/karvo.bash-completion"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions" RENAME karvo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME karvo)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen editor for the FILES.BBS download lists of a BBS")
set(CPACK_PACKAGE_CONTACT "the karvo developers <karvo@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "karvo edits the FILES.BBS lists of a bulletin board's file areas in a
windowed text-mode screen, byte for byte in code page 437, and keeps them
in step with the files on disk. Run from cron, it adds the night's
uploads with their FILE_ID.DIZ descriptions (--add-new), reports what
each list lacks or lists in vain (--check) and finds duplicates (--dupes).")
# The libraries the program links (curses, and any other) are found by
# dpkg-shlibdeps; the archivers of the shipped KARVO.CTL are run, not linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "unzip, arj, arc, unar")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS bash-completion)
include(CPack)
