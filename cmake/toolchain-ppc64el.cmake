# Cross-build for 64-bit POWER, little-endian (ppc64el), with Debian's cross compiler; programs run under qemu-user.
set(cross_triplet powerpc64le-linux-gnu)
set(cross_processor ppc64le)
set(cross_qemu qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
