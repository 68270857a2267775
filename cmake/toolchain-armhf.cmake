# Cross-build for 32-bit ARM, hard float (armhf), with Debian's cross compiler; programs run under qemu-user.
set(cross_triplet arm-linux-gnueabihf)
set(cross_processor armv7l)
set(cross_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
