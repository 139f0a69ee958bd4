# Makes REPOSITORY a bare git repository whose main branch is the code at
# hand in the work tree SOURCE: its HEAD with any uncommitted change to a
# tracked file (a file that git does not track is left out). FetchContent
# takes main, as the README declares it, so it fetches this code, never an
# older commit.
# Usage: cmake -DGIT=... -DSOURCE=... -DREPOSITORY=... -P fetchable.cmake
cmake_minimum_required(VERSION 3.25)
foreach(variable GIT SOURCE REPOSITORY)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "fetchable.cmake: ${variable} is not set")
  endif()
endforeach()

# Sets output to what git ARGS prints. The stash's commit takes an identity
# of its own, which a machine need not have.
function(git)
  execute_process(
    COMMAND "${GIT}" -c user.name=dice-tests -c user.email=dice-tests@invalid
      ${ARGN}
    WORKING_DIRECTORY "${SOURCE}" RESULT_VARIABLE status
    OUTPUT_VARIABLE output ERROR_VARIABLE error
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "git ${ARGN} failed (${status}): ${error}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

git(stash create)
set(commit HEAD)
if(output)
  set(commit ${output})
endif()
file(REMOVE_RECURSE "${REPOSITORY}")
git(init -q --bare "${REPOSITORY}")
git(push -q "${REPOSITORY}" ${commit}:refs/heads/main)
