# ERFA, the astronomy library setupfind works out the observer's motion with (Debian's
# liberfa-dev). It ships no CMake or pkg-config files that a cross build could rely on, so
# the header and the library are found by name; the imported target erfa carries both.
# A WebAssembly build has no such library and compiles ERFA's source instead.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/erfa-from-source.cmake)
  return()
endif()
find_path(ERFA_INCLUDE_DIR erfa.h REQUIRED)
find_library(ERFA_LIBRARY erfa REQUIRED)
add_library(erfa UNKNOWN IMPORTED)
set_target_properties(erfa PROPERTIES IMPORTED_LOCATION ${ERFA_LIBRARY}
                                      INTERFACE_INCLUDE_DIRECTORIES ${ERFA_INCLUDE_DIR})
