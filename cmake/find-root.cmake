# Where a cross build finds what it links: the target's own libraries in
# the sysroot DICE_SYSROOT, and the prefixes that a user names, which hold
# packages for the target too. A user's CMAKE_FIND_ROOT_PATH stands, and so
# do the prefixes of CMAKE_PREFIX_PATH, the variable and the environment
# variable, which are roots of their own; nothing of the host's is found.
# Included by the toolchain files' shared parts.
file(TO_CMAKE_PATH "$ENV{CMAKE_PREFIX_PATH}" dice_environment_prefixes)
list(APPEND CMAKE_FIND_ROOT_PATH ${DICE_SYSROOT} ${CMAKE_PREFIX_PATH}
     ${dice_environment_prefixes})
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
