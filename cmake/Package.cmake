# The Debian package that scripts/package makes with CPack: what the baseline
# tree installs, under /usr, as pelko_<version>_<arch>.deb. Its library
# dependencies (utf8proc, the C and C++ runtimes) are not written here but
# computed by dpkg-shlibdeps from the programs themselves, so that they
# follow whatever the build links; only ICU and curses, loaded at run time,
# are named.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelko)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "framed sig-blocks and tag-phrases for mail and news replies")
set(CPACK_PACKAGE_DESCRIPTION
    "Pelko signs mail and news replies with a framed sig-block and a fresh
tag-phrase: pelko shows the block on a full-screen editor and appends it
to the reply, pelko-setup edits its configuration file, pelko-import
brings in collections of phrases (fortune files, tagline lists), and
pelko-edit is the editor command to give a mail or news reader.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Pelko developers <pelko@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION mail)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries dpkg-shlibdeps cannot see, since the programs load them by
# name when first needed: ICU's when a word is first broken
# (platform/line_breaks.cc), by the name of the version built against, and
# curses' when a terminal is first opened (terminal/curses_library.cc), by
# its package's name (libncursesw.so.6 is libncursesw6's).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libicu${PELKO_ICU_MAJOR}")
if(PELKO_CURSES_SONAME MATCHES "^(.+)\\.so\\.([0-9]+)$")
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
endif()
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageStage.cmake)
include(CPack)
