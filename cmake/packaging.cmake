# The Debian package of both programs, their manual pages and the README (cpack -G DEB).
set(ORVA_PACKAGE_MAINTAINER "orvatools maintainers <maintainers@orvatools.invalid>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORVA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # needs dpkg-shlibdeps (dpkg-dev) and file
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "setupgen writes the catalogue of frequency setups for the 3 mm receiver of
station ORVA: every pairing of its two synthesizer tables worked out in IEEE
single precision, out-of-band and duplicated setups dropped, 96 entries in
ascending order of frequency.

numecho is an interactive check of numeric precision: it reads a fixed-width
number field into double precision and echoes it, then reads one into single
precision and echoes it beside its widened value.")

include(CPack)
