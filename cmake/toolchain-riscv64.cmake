# Cross-build for 64-bit RISC-V (riscv64) with Debian's cross compiler; programs run under qemu-user.
set(cross_triplet riscv64-linux-gnu)
set(cross_processor riscv64)
set(cross_qemu qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
