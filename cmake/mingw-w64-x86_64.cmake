# 64-bit Windows (x86-64), run under Wine's 64-bit loader.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(DICE_MINGW_TRIPLE x86_64-w64-mingw32)
set(DICE_WINE_LOADER wine64)
set(DICE_WINE_PACKAGE "apt-get install wine64")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
