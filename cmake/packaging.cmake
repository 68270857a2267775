# The Debian package of the three programs, their manual pages and the README (cpack -G DEB).
set(ORVA_PACKAGE_MAINTAINER "orvatools maintainers <maintainers@orvatools.invalid>"
    CACHE STRING "Maintainer field of the Debian package")

# The copyright file and the changelog of this native package, dated by the release.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
find_program(GZIP_EXECUTABLE gzip REQUIRED)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
                   COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${PROJECT_BINARY_DIR}/changelog
                           > ${PROJECT_BINARY_DIR}/changelog.gz
                   DEPENDS ${PROJECT_BINARY_DIR}/changelog VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)  # the package's programs; a build from source keeps its debug information
# Stripping keeps the .comment section, the compiler's version strings; Debian's own
# stripping drops it, and so does this when the install strips (as cpack does here).
if(CMAKE_OBJCOPY)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(program setupgen numecho setupfind)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                        COMMAND_ERROR_IS_FATAL ANY)
      endforeach()
    endif()")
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
