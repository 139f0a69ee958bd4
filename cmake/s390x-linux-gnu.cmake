# 64-bit IBM Z Linux (s390x): a big-endian target.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(DICE_CROSS_TRIPLE s390x-linux-gnu)
set(DICE_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-qemu.cmake)
