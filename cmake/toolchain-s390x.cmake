# Cross-build for s390x (64-bit, big-endian) with Debian's cross compiler; programs run under qemu-user.
set(cross_triplet s390x-linux-gnu)
set(cross_processor s390x)
set(cross_qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
