# Shared part of the cross toolchains: Debian's cross compilers with the target's multiarch
# libraries (libfoo-dev:<arch>) found under /usr/lib/<triplet>, and tests run through qemu-user.
# Expects VF_CROSS_TRIPLET, VF_CROSS_PROCESSOR and VF_CROSS_QEMU to be set by the including file.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${VF_CROSS_PROCESSOR})
set(CMAKE_C_COMPILER ${VF_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${VF_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${VF_CROSS_TRIPLET})
# GCC notes that pair<float, float> passing changed in GCC 10; everything here is built by one GCC.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")

# Headers are shared between architectures; libraries and pkg-config files must be the target's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${VF_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The target's loader and libraries come from the multiarch packages (libc6:<arch>), at the paths
# the programs ask for, so qemu runs them without a sysroot. Pointing it at the cross compiler's
# folder (-L) would mix that older libc with the multiarch loader, and threads then hang or crash.
find_program(VF_CROSS_QEMU_PATH ${VF_CROSS_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${VF_CROSS_QEMU_PATH}")
