# What every cross toolchain file shares: Debian's cross compiler for the triplet, its
# libraries and headers, the target's Debian multiarch libraries (liberfa-dev:ARCH), and
# qemu-user running the programs with the cross C library.
# Set before including: cross_triplet, cross_processor, cross_qemu, and cross_multiarch
# where the multiarch folder is not named by the triplet.
if(NOT cross_multiarch)
  set(cross_multiarch ${cross_triplet})
endif()
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${cross_processor})
set(CMAKE_LIBRARY_ARCHITECTURE ${cross_multiarch})
set(CMAKE_C_COMPILER ${cross_triplet}-gcc)  # GoogleTest's sources also enable C
set(CMAKE_CXX_COMPILER ${cross_triplet}-g++)
# Searched: the cross libraries and headers, the target's multiarch folder and the headers
# that all architectures share. A path inside a root is searched as it is, so the host's
# libraries, in their own multiarch folder, are never found.
set(CMAKE_FIND_ROOT_PATH /usr/${cross_triplet} /usr/lib/${cross_multiarch} /usr/include)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The multiarch libc6:ARCH that a multiarch library brings enters the host's loader cache,
# and a C library of another glibc build loaded by the cross loader can hang or crash: the
# library path puts the cross C library first and then the multiarch libraries.
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${cross_qemu} -L /usr/${cross_triplet}
    -E LD_LIBRARY_PATH=/usr/${cross_triplet}/lib:/usr/lib/${cross_multiarch})
