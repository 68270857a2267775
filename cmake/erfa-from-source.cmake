# ERFA compiled from Debian's source package erfa into the static library erfa, for a build
# with no Debian library of its own (WebAssembly). The source is never part of this
# repository: .ci/install fetches it with apt-get source into build/erfa-source, and so does
# configure when apt has a deb-src entry; ORVA_ERFA_SOURCE_DIR names another unpacked copy.
enable_language(C)
set(erfa_cache ${PROJECT_SOURCE_DIR}/build/erfa-source)
set(ORVA_ERFA_SOURCE_DIR "" CACHE PATH
    "ERFA's unpacked source package; empty: the one in build/erfa-source, fetched when missing")
# Looked for again at every configure: a configure that failed for the missing source succeeds
# once the source is there.
set(erfa_dir "${ORVA_ERFA_SOURCE_DIR}")
if(NOT erfa_dir)
  file(GLOB erfa_found LIST_DIRECTORIES true ${erfa_cache}/erfa-*/src/erfa.h)
  if(NOT erfa_found)
    find_program(APT_GET apt-get)
    if(APT_GET)
      message(STATUS "Fetching ERFA's source with apt-get source erfa into ${erfa_cache}")
      file(MAKE_DIRECTORY ${erfa_cache})
      execute_process(COMMAND ${APT_GET} source erfa WORKING_DIRECTORY ${erfa_cache}
                      RESULT_VARIABLE fetched OUTPUT_QUIET ERROR_QUIET)
      file(GLOB erfa_found LIST_DIRECTORIES true ${erfa_cache}/erfa-*/src/erfa.h)
    endif()
  endif()
  if(erfa_found)
    list(GET erfa_found 0 erfa_header)
    get_filename_component(erfa_src ${erfa_header} DIRECTORY)
    get_filename_component(erfa_dir ${erfa_src} DIRECTORY)
  endif()
endif()
if(NOT EXISTS ${erfa_dir}/src/erfa.h OR NOT EXISTS ${erfa_dir}/configure.ac)
  message(FATAL_ERROR "ERFA's source is missing: this build compiles it from Debian's source "
          "package erfa. Fetch it with .ci/install (as root: it adds a deb-src entry for the "
          "Debian archive and runs apt-get source), or, with a deb-src entry in apt's sources, "
          "run: mkdir -p ${erfa_cache} && cd ${erfa_cache} && apt-get source erfa; "
          "or set ORVA_ERFA_SOURCE_DIR to an unpacked copy.")
endif()

# erfaversion.c returns the versions that the package's configure script would define.
file(STRINGS ${erfa_dir}/configure.ac erfa_init REGEX "^AC_INIT\\(")
string(REGEX MATCH "([0-9]+)\\.([0-9]+)\\.([0-9]+)" erfa_version "${erfa_init}")
set(erfa_major ${CMAKE_MATCH_1})
set(erfa_minor ${CMAKE_MATCH_2})
set(erfa_micro ${CMAKE_MATCH_3})
file(STRINGS ${erfa_dir}/configure.ac erfa_sofa REGEX "SOFA_VERSION")
string(REGEX MATCH "\"([0-9]+)\"" erfa_sofa "${erfa_sofa}")
set(erfa_sofa "${CMAKE_MATCH_1}")
if(NOT erfa_version OR NOT erfa_sofa)
  message(FATAL_ERROR "No ERFA or SOFA version in ${erfa_dir}/configure.ac")
endif()

file(GLOB erfa_sources ${erfa_dir}/src/*.c)
list(FILTER erfa_sources EXCLUDE REGEX "/t_erfa_c[^/]*\\.c$")  # the package's own tests
add_library(erfa STATIC ${erfa_sources})
target_include_directories(erfa SYSTEM PUBLIC ${erfa_dir}/src)
target_compile_definitions(
  erfa PRIVATE PACKAGE_VERSION="${erfa_version}" PACKAGE_VERSION_MAJOR=${erfa_major}
               PACKAGE_VERSION_MINOR=${erfa_minor} PACKAGE_VERSION_MICRO=${erfa_micro}
               SOFA_VERSION="${erfa_sofa}")
target_link_libraries(erfa PRIVATE orva_strict_fp)
