# Installs the build BUILD (configuration CONFIG) to STAGE, then moves it to
# PREFIX, as a packager's or a user's copy moves, so that what is found there
# can only work through paths relative to it; then checks that the model's
# licence is PREFIX/LICENSE_DIR/LICENSE, the same as the file LICENSE, and
# that each of FILES (relative to PREFIX, between bars) is there.
# Usage: cmake -DBUILD=... -DCONFIG=... -DSTAGE=... -DPREFIX=... -DLICENSE=...
#   -DLICENSE_DIR=... -DFILES=... -P install_and_move.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/run_or_fail.cmake)
foreach(variable BUILD CONFIG STAGE PREFIX LICENSE LICENSE_DIR FILES)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "install_and_move.cmake: ${variable} is not set")
  endif()
endforeach()
file(REMOVE_RECURSE "${STAGE}" "${PREFIX}")
# A build with no build type installs as it is: --config takes no empty name.
set(config "")
if(CONFIG)
  set(config --config "${CONFIG}")
endif()
dice_run(${CMAKE_COMMAND} --install "${BUILD}" --prefix "${STAGE}" ${config})
file(RENAME "${STAGE}" "${PREFIX}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E compare_files "${LICENSE}"
    "${PREFIX}/${LICENSE_DIR}/LICENSE"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the install lacks the model's licence as "
          "${LICENSE_DIR}/LICENSE")
endif()
string(REPLACE "|" ";" FILES "${FILES}")
foreach(file IN LISTS FILES)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "the install lacks ${file}")
  endif()
endforeach()
