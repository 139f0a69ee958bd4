# Cross-compiles for Linux on another processor with Debian's g++ cross
# compilers, and runs the results under qemu-user with the target's own
# libraries, so ctest, test discovery and the end-to-end tests work as on the
# host. Included by a toolchain file that sets DICE_CROSS_TRIPLE (the
# compilers' prefix and the sysroot's folder under /usr), DICE_QEMU (the
# qemu-user program) and CMAKE_SYSTEM_PROCESSOR.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${DICE_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${DICE_CROSS_TRIPLE}-g++)

set(DICE_SYSROOT /usr/${DICE_CROSS_TRIPLE})
include(${CMAKE_CURRENT_LIST_DIR}/find-root.cmake)

# -L points qemu at the target's dynamic loader and libraries.
find_program(DICE_QEMU_PROGRAM ${DICE_QEMU} NO_CACHE)
if(DICE_QEMU_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DICE_QEMU_PROGRAM} -L ${DICE_SYSROOT})
else()
  message(STATUS "${DICE_QEMU} not found: the ${CMAKE_SYSTEM_PROCESSOR} "
          "programs cannot run here, nor can the tests be listed or run "
          "(Debian: apt-get install qemu-user; or -DDICE_TESTS=OFF)")
endif()
