# 32-bit ARM Linux with hardware floating point (armhf), as on a Raspberry Pi
# with a 32-bit system.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(DICE_CROSS_TRIPLE arm-linux-gnueabihf)
set(DICE_QEMU qemu-arm)
# g++ notes that it passes some iterators as GCC 7.1 changed them to; that
# matters only beside code built by an older g++, and nothing here is.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
include(${CMAKE_CURRENT_LIST_DIR}/linux-qemu.cmake)
