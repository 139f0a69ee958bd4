# 32-bit Windows (i686), the "Win32" configuration of Visual Studio, run under
# Wine's 32-bit loader.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(DICE_MINGW_TRIPLE i686-w64-mingw32)
set(DICE_WINE_LOADER wine)
set(DICE_WINE_PACKAGE
    "dpkg --add-architecture i386, then apt-get install wine32:i386")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
