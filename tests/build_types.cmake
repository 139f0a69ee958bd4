# Builds the model alone in BUILD/model with Ninja Multi-Config, in Release
# and in Debug, installs both to one prefix, then asks tests/build_types which
# library each build type of a user takes there, in a multi-config build and
# in a single-config one without a type. Fails, naming each row of the table
# below that takes another, or a .pc file that is missing or names another
# library.
# Usage: cmake -DSOURCE=<dice> -DBUILD=... -DMAKE_PROGRAM=... -DCOMPILER=...
#   -DFLAGS=... -DRELEASE=<library> -DDEBUG=<library> -P build_types.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/run_or_fail.cmake)
foreach(variable SOURCE BUILD MAKE_PROGRAM COMPILER FLAGS RELEASE DEBUG)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "build_types.cmake: ${variable} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${BUILD}")
set(prefix "${BUILD}/installed")
dice_run(${CMAKE_COMMAND} -S "${SOURCE}" -B "${BUILD}/model"
  -G "Ninja Multi-Config" "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}"
  "-DCMAKE_CXX_COMPILER=${COMPILER}" "-DCMAKE_CXX_FLAGS=${FLAGS}"
  -DDICE_DEMO=OFF -DDICE_TESTS=OFF -DDICE_BENCH=OFF)
foreach(config Release Debug)
  dice_run(${CMAKE_COMMAND} --build "${BUILD}/model" --config ${config})
  dice_run(${CMAKE_COMMAND} --install "${BUILD}/model" --config ${config}
    --prefix "${prefix}")
endforeach()
set(user "${SOURCE}/tests/build_types")
set(types "Release\;Debug\;None\;RelWithDebInfo\;MinSizeRel\;Planted")
dice_run(${CMAKE_COMMAND} -S "${user}" -B "${BUILD}/multi"
  -G "Ninja Multi-Config" "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}"
  "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_CONFIGURATION_TYPES=${types}")
dice_run(${CMAKE_COMMAND} -S "${user}" -B "${BUILD}/unset" -G Ninja
  "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" "-DCMAKE_PREFIX_PATH=${prefix}")

set(failed "")
# ROW: the user's build, its build type and the library that it must take.
foreach(row "multi|Release|${RELEASE}" "multi|Debug|${DEBUG}"
            "multi|None|${RELEASE}" "multi|RelWithDebInfo|${RELEASE}"
            "multi|MinSizeRel|${RELEASE}" "multi|Planted|${RELEASE}"
            "unset||${RELEASE}")
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 build)
  list(GET row 1 config)
  list(GET row 2 expected)
  file(READ "${BUILD}/${build}/links-${config}.txt" linked)
  if(NOT linked STREQUAL expected)
    list(APPEND failed "${build} '${config}': ${linked}, not ${expected}")
  endif()
endforeach()
# pkg-config knows no configurations: each has a file of its own.
foreach(row "dice|${RELEASE}" "dice-debug|${DEBUG}")
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 module)
  list(GET row 1 library)
  string(REGEX REPLACE "^lib|\\.[^.]*$" "" library "${library}")
  set(pc "${prefix}/lib/pkgconfig/${module}.pc")
  set(libs "")
  if(EXISTS "${pc}")
    file(STRINGS "${pc}" libs REGEX "^Libs: .*-l${library}( |$)")
  endif()
  if(NOT libs)
    list(APPEND failed "${module}.pc: missing, or with no -l${library}")
  endif()
endforeach()

if(failed)
  list(JOIN failed "\n  " failed)
  message(FATAL_ERROR "a build type takes the wrong library:\n  ${failed}")
endif()
