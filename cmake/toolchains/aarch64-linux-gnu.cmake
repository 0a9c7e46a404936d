# 64-bit ARM (an Android arm64-v8a phone's CPU), with Debian's aarch64 cross compiler.
set(VF_CROSS_TRIPLET aarch64-linux-gnu)
set(VF_CROSS_PROCESSOR aarch64)
set(VF_CROSS_QEMU qemu-aarch64)
include("${CMAKE_CURRENT_LIST_DIR}/debian-multiarch.cmake")
