# The Debian package of the three programs, their manual pages and the README (cpack -G DEB):
# CPack packs what the install rules install, under /usr, with the programs stripped (and
# their .comment sections removed) and the dependencies that dpkg-shlibdeps finds.

# The Maintainer field; by default the maintainer of the changelog's newest entry.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog trailer REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- (.*>)  .*$" "\\1" newest_maintainer "${trailer}")
set(ORVA_PACKAGE_MAINTAINER "${newest_maintainer}" CACHE STRING
    "Maintainer field of the Debian package")

# The copyright file and the changelog of this native package.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
orva_install_gzipped(${PROJECT_SOURCE_DIR}/packaging/changelog ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)  # the package's programs; a build from source keeps its debug information
# Stripping keeps the .comment section, the compiler's version strings; Debian's own
# stripping drops it, and so does this when the install strips (as cpack does here).
if(CMAKE_OBJCOPY)
  get_property(programs GLOBAL PROPERTY ORVA_PROGRAMS)
  foreach(program IN LISTS programs)
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${program}>\"
                        COMMAND_ERROR_IS_FATAL ANY)
      endif()")
  endforeach()
endif()

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORVA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # needs dpkg-shlibdeps (dpkg-dev) and file
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "setupgen writes the catalogue of frequency setups for the 3 mm receiver of
station ORVA: every pairing of its two synthesizer tables worked out in IEEE
single precision, out-of-band and duplicated setups dropped, 96 entries in
ascending order of frequency.

setupfind looks sky frequencies up in that catalogue, built from the same
code, and prints the setups that observe each one, best first, with where it
falls in the IF; the two programs share the catalogue's code, not a file.

numecho is an interactive check of numeric precision: it reads a fixed-width
number field into double precision and echoes it, then reads one into single
precision and echoes it beside its widened value.

On i386 the programs need a processor with SSE2, beyond the i686 baseline.")

include(CPack)
