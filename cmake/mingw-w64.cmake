# Cross-compiles for Windows with Debian's MinGW-w64 (the posix thread model,
# which GoogleTest needs) and runs the results under Wine, so ctest and test
# discovery work as on the host. Every executable and DLL is linked
# statically: Wine then needs none of MinGW's runtime DLLs. Included by a
# toolchain file that sets DICE_MINGW_TRIPLE (the compilers' prefix and the
# sysroot's folder under /usr), DICE_WINE_LOADER (Wine's loader for that
# processor) and CMAKE_SYSTEM_PROCESSOR.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${DICE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DICE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -static)

set(DICE_SYSROOT /usr/${DICE_MINGW_TRIPLE})
include(${CMAKE_CURRENT_LIST_DIR}/find-root.cmake)

# Wine's loader, called directly: Debian keeps it off PATH, and the `wine`
# wrapper can print a hint about the other architecture on the error
# stream. The script keeps Wine's own output out of the results and its
# state in the build folder.
find_program(DICE_WINE_PROGRAM ${DICE_WINE_LOADER}
             HINTS /usr/lib/wine /usr/lib64/wine NO_CACHE)
if(DICE_WINE_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${CMAKE_COMMAND} -E env WINE=${DICE_WINE_PROGRAM}
      WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
      ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
else()
  message(STATUS "Wine's ${DICE_WINE_LOADER} not found: the Windows programs "
          "build but cannot run here (Debian: ${DICE_WINE_PACKAGE})")
endif()
