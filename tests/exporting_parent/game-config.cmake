include(CMakeFindDependencyMacro)
find_dependency(dice 1.0 CONFIG)
include("${CMAKE_CURRENT_LIST_DIR}/game-targets.cmake")
