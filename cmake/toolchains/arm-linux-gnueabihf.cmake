# 32-bit ARM (an Android armeabi-v7a phone's CPU: ARMv7-A with VFPv3-D16 and Thumb-2), with
# Debian's armhf cross compiler.
set(VF_CROSS_TRIPLET arm-linux-gnueabihf)
set(VF_CROSS_PROCESSOR armv7-a)
set(VF_CROSS_QEMU qemu-arm)
include("${CMAKE_CURRENT_LIST_DIR}/debian-multiarch.cmake")
