# Cross-build for 32-bit ARM, soft float (armel), with Debian's cross compiler; programs run under qemu-user.
set(cross_triplet arm-linux-gnueabi)
set(cross_processor armv5tel)
set(cross_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
