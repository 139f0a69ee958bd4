# Installs the build BUILD (configuration CONFIG) to STAGE, then moves it to
# PREFIX, as a packager's or a user's copy moves, so that what is found there
# can only work through paths relative to it; then checks that the model's
# licence is PREFIX/LICENSE_DIR/LICENSE, the same as the file LICENSE.
# Usage: cmake -DBUILD=... -DCONFIG=... -DSTAGE=... -DPREFIX=... -DLICENSE=...
#   -DLICENSE_DIR=... -P install_and_move.cmake
foreach(variable BUILD CONFIG STAGE PREFIX LICENSE LICENSE_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "install_and_move.cmake: ${variable} is not set")
  endif()
endforeach()
file(REMOVE_RECURSE "${STAGE}" "${PREFIX}")
execute_process(
  COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${STAGE}"
    --config "${CONFIG}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD} failed: ${status}")
endif()
file(RENAME "${STAGE}" "${PREFIX}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E compare_files "${LICENSE}"
    "${PREFIX}/${LICENSE_DIR}/LICENSE"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the install lacks the model's licence as "
          "${LICENSE_DIR}/LICENSE")
endif()
