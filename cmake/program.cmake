# What the project's own code is built with, and the function that declares each program.

# Every library and program of the project's own code compiles with its warnings, the strict
# floating point, no exceptions and the hardening (each an interface target of the top-level
# CMakeLists.txt); linking orva_code privately gives a target all four.
add_library(orva_code INTERFACE)
target_link_libraries(orva_code INTERFACE orva_warnings orva_strict_fp orva_no_exceptions
                                          orva_hardening)

# orva_program(TARGET SOURCES file... [LIBRARIES library...] [LINK_OPTIONS option...])
# Declares program TARGET built from SOURCES with orva_code and LIBRARIES, and installs it.
# The programs call only the C library (and setupfind libm and ERFA): linked --as-needed they
# need no C++ runtime and start as fast as a C program, and libgcc's helpers, such as __clzdi2
# where the processor has no such instruction (riscv64), come from its static archive rather
# than from libgcc_s. Linked with --gc-sections, a program keeps only the functions it calls of
# a library compiled with a section for each (orva_common), and so binds at start-up only the
# C library functions those call. wasm-ld links only what is used anyway, so a WebAssembly
# program takes none of these. LINK_OPTIONS are the program's own link flags, after those.
function(orva_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES;LINK_OPTIONS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "orva_program(${target}): unexpected ${arg_UNPARSED_ARGUMENTS}")
  endif()
  add_executable(${target} ${arg_SOURCES})
  target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} orva_code)
  if(NOT EMSCRIPTEN)
    target_link_options(${target} PRIVATE LINKER:--as-needed LINKER:--gc-sections -static-libgcc)
  endif()
  if(arg_LINK_OPTIONS)
    target_link_options(${target} PRIVATE ${arg_LINK_OPTIONS})
  endif()
  orva_install_program(${target})
endfunction()
