# Cross-build for 32-bit MIPS, little-endian (mipsel), with Debian's cross compiler; programs run under qemu-user.
set(cross_triplet mipsel-linux-gnu)
set(cross_processor mipsel)
set(cross_qemu qemu-mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
