# What the NDK's toolchain file sets that this project reads, over this machine's own compilers: an
# NDK build's configure step without an NDK. The NDK's sysroot has jni.h; here the JDK's
# (VF_STAND_IN_JNI_INCLUDE) stands in for it.
set(ANDROID TRUE)
if(NOT DEFINED ANDROID_ABI)
    set(ANDROID_ABI x86_64)
endif()
if(NOT DEFINED ANDROID_STL)
    set(ANDROID_STL c++_static)
endif()
if(DEFINED VF_STAND_IN_JNI_INCLUDE)
    list(APPEND CMAKE_INCLUDE_PATH "${VF_STAND_IN_JNI_INCLUDE}")
endif()
