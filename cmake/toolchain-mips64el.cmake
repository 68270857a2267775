# Cross-build for 64-bit MIPS, little-endian (mips64el), with Debian's cross compiler; programs run under qemu-user.
set(cross_triplet mips64el-linux-gnuabi64)
set(cross_processor mips64)
set(cross_qemu qemu-mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
