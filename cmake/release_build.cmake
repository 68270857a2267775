# The release preset's build that a cross or WebAssembly build is compared with: its setupgen's
# catalogue, for a WebAssembly build also setupfind's answers and the page's, and its program
# tests, a program of this machine that starts this build's programs under the emulator (a
# WebAssembly program can neither fork nor open a terminal, and a driver under qemu would only
# cost the time to build and emulate it).
# ORVA_RELEASE_BUILD names the folder of such a build, made before this one; ON configures and
# builds one, for a build with tests, in this build's folder release/, rebuilt whenever this
# build is, so that the build needs no other before it; empty compares with none.
# Sets release_build to the folder (empty: none) and release_driver to its program tests
# (empty where a given folder has none: a cross build then builds and emulates its own).
set(ORVA_RELEASE_BUILD "" CACHE STRING
    "The release preset's build folder whose programs this build's must match and whose program tests start this build's programs; ON: build one here; empty: none")
set(release_build "")
set(release_driver "")
if(ORVA_RELEASE_BUILD STREQUAL "ON" AND BUILD_TESTING)
  set(release_build ${PROJECT_BINARY_DIR}/release)
  set(release_targets setupgen)
  if(EMSCRIPTEN)
    list(APPEND release_targets setupfind)  # its answers and the page's are compared too
  endif()
  if(CMAKE_CROSSCOMPILING)
    list(APPEND release_targets program_tests)
    set(release_driver ${release_build}/tests/program_tests)
  endif()
  include(ExternalProject)
  ExternalProject_Add(release_build
                      SOURCE_DIR ${PROJECT_SOURCE_DIR}
                      BINARY_DIR ${release_build}
                      CONFIGURE_COMMAND ${CMAKE_COMMAND} --preset release -S <SOURCE_DIR>
                                        -B <BINARY_DIR>
                      BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${release_targets}
                      INSTALL_COMMAND ""
                      BUILD_ALWAYS ON)
elseif(ORVA_RELEASE_BUILD AND NOT ORVA_RELEASE_BUILD STREQUAL "ON")
  get_filename_component(release_build ${ORVA_RELEASE_BUILD} ABSOLUTE)
  if(NOT EXISTS ${release_build}/setupgen/setupgen)
    message(FATAL_ERROR "ORVA_RELEASE_BUILD is ${release_build}, which holds no built setupgen: "
            "build the release preset there first, or set it to ON to build one here.")
  endif()
  if(EXISTS ${release_build}/tests/program_tests)
    set(release_driver ${release_build}/tests/program_tests)
  endif()
endif()
if(EMSCRIPTEN AND BUILD_TESTING AND NOT release_driver)
  message(FATAL_ERROR "A WebAssembly build's tests need a release build's setupgen, setupfind "
          "and program tests: set ORVA_RELEASE_BUILD to its folder, or to ON to build one here.")
endif()
