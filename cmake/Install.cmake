# What `cmake --install` puts under the prefix.
#
# The baseline build installs everything a user needs:
#   bin/pelko, bin/pelko-setup, bin/pelko-import (collections of phrases
#   brought into a tag-phrase file), bin/pelko-edit (the editor wrapper for
#   mail and news readers), share/man/man1/pelko.1, pelko-setup.1,
#   pelko-import.1 and pelko-edit.1, and the shipped configuration under share/pelko/
#   (PELKO.PKO, PELKO.SIG, PELKO.TAG: Unicode mode, UTF-8 files) and its
#   PC-mode form under share/pelko/pc/, and a set for news, whose block
#   stays within four lines, under share/pelko/news/. The manual pages are
#   installed compressed (pelko.1.gz ...), with share/doc/pelko/copyright (the
#   licence) and changelog.gz.
# The tuned build (PELKO_TUNED=ON) installs only its main program, as
#   bin/pelko-v3 on x86-64, so that installing both build trees into one prefix
#   gives both builds side by side. Its pelko-setup is left out on purpose: it
#   would replace the baseline one with a program that older processors cannot
#   run.
include(GNUInstallDirs)

if(PELKO_TUNED AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(PELKO_TUNED_NAME pelko-v3 CACHE STRING "Installed name of the tuned build of pelko")
  install(PROGRAMS $<TARGET_FILE:pelko> DESTINATION ${CMAKE_INSTALL_BINDIR}
          RENAME ${PELKO_TUNED_NAME})
  return()
endif()
# Elsewhere a tuned build is the baseline build and installs like it.

install(TARGETS pelko pelko-setup pelko-import RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${PROJECT_BINARY_DIR}/pelko-edit DESTINATION ${CMAKE_INSTALL_BINDIR})
set(PELKO_MANUAL_PAGES pelko.1 pelko-setup.1 pelko-import.1 pelko-edit.1)
# As Debian's policy asks of a package, and man reads them so everywhere:
# manual pages and the changelog compressed (gzip -9n: no name, no time
# stamp, the same bytes every build), the licence as the copyright file.
find_program(PELKO_GZIP gzip REQUIRED)
set(compressed)
foreach(source IN ITEMS ${PELKO_MANUAL_PAGES} changelog)
  if(source STREQUAL "changelog")
    set(input ${PROJECT_SOURCE_DIR}/docs/changelog)
  else()
    set(input ${PROJECT_SOURCE_DIR}/docs/man/${source})
  endif()
  set(output ${PROJECT_BINARY_DIR}/compressed/${source}.gz)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/compressed
                     COMMAND sh -c "'${PELKO_GZIP}' -9nc '${input}' > '${output}'"
                     DEPENDS ${input} VERBATIM)
  list(APPEND compressed ${output})
endforeach()
add_custom_target(pelko_compressed_docs ALL DEPENDS ${compressed})
foreach(page IN LISTS PELKO_MANUAL_PAGES)
  install(FILES ${PROJECT_BINARY_DIR}/compressed/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/compressed/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME copyright)

# The starting point of a user's own directory (see README: first set-up).
install(FILES ${PROJECT_SOURCE_DIR}/examples/PELKO.PKO ${PROJECT_SOURCE_DIR}/examples/PELKO.SIG
              ${PROJECT_SOURCE_DIR}/examples/PELKO.TAG
        DESTINATION ${CMAKE_INSTALL_DATADIR}/pelko)
# A block of at most four lines under its separator, as news readers want.
install(FILES ${PROJECT_SOURCE_DIR}/examples/news/PELKO.PKO
              ${PROJECT_SOURCE_DIR}/examples/news/PELKO.SIG
              ${PROJECT_SOURCE_DIR}/examples/news/PELKO.TAG
        DESTINATION ${CMAKE_INSTALL_DATADIR}/pelko/news)
# The same in PC mode (code page 437, CR LF), the historic behaviour.
install(FILES ${PROJECT_SOURCE_DIR}/examples/pc/PELKO.PKO
              ${PROJECT_SOURCE_DIR}/examples/pc/PELKO.SIG ${PROJECT_SOURCE_DIR}/examples/pc/PELKO.TAG
        DESTINATION ${CMAKE_INSTALL_DATADIR}/pelko/pc)

# The Debian package of these files (scripts/package).
include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
