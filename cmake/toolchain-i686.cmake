# Cross-build for 32-bit x86 (i386) with Debian's cross compiler; programs run under qemu-user.
set(cross_triplet i686-linux-gnu)
set(cross_multiarch i386-linux-gnu)
set(cross_processor i686)
set(cross_qemu qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
