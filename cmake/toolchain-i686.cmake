# Cross-build for 32-bit x86 (i386) with Debian's cross compiler; programs run under qemu-user.
set(cross_triplet i686-linux-gnu)
set(cross_processor i686)
set(cross_qemu qemu-i386)
# The host's loader cache lists the host's own 32-bit C library (libc6-i386) where it is
# installed; loaded beside the cross loader of another glibc build it hangs in fork(), so
# the library path keeps the programs to the cross libraries.
set(cross_qemu_args -E LD_LIBRARY_PATH=/usr/i686-linux-gnu/lib)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
