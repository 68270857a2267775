# Cross-build for aarch64 (arm64) with Debian's cross compiler; programs run under qemu-user.
set(cross_triplet aarch64-linux-gnu)
set(cross_processor aarch64)
set(cross_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
