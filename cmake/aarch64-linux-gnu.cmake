# 64-bit ARM Linux (aarch64).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(DICE_CROSS_TRIPLE aarch64-linux-gnu)
set(DICE_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-qemu.cmake)
