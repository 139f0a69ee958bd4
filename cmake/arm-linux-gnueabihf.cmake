# 32-bit ARM Linux with hardware floating point (armhf), as on a Raspberry Pi
# with a 32-bit system.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(DICE_CROSS_TRIPLE arm-linux-gnueabihf)
set(DICE_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-qemu.cmake)
