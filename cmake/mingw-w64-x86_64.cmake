# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the posix thread
# model, which GoogleTest needs) and runs the results under Wine, so ctest
# and test discovery work as on the host. Every executable is linked
# statically: Wine then needs none of MinGW's runtime DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Wine's 64-bit loader, called directly: Debian keeps it off PATH, and the
# `wine` wrapper can print a hint about wine32 on the error stream. The
# script keeps Wine's own output out of the results and its state in the
# build folder.
find_program(DICE_WINE64 wine64 PATHS /usr/lib/wine /usr/lib64/wine
             NO_CACHE)
if(DICE_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${CMAKE_COMMAND} -E env WINE64=${DICE_WINE64}
      WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
      ${CMAKE_CURRENT_LIST_DIR}/wine64-run.sh)
else()
  message(STATUS "wine64 not found: the Windows programs build but cannot "
          "run here (Debian: apt-get install wine64)")
endif()
