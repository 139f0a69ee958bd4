# Makes REPOSITORY a bare git repository whose main branch is the code at
# hand in the work tree SOURCE: every file that git does not ignore, as it
# is now, committed or not, but for build folders. FetchContent takes main,
# as the README declares it, so it fetches this code, never an older
# commit. The commit is built through an index of its own, so the work
# tree's index stays as it was. The builds FETCHED (a list) are removed, so
# that each fetches afresh, where an earlier fetch would be rebased onto
# the new main.
# Usage: cmake -DGIT=... -DSOURCE=... -DREPOSITORY=... -DFETCHED=...
#   -P fetchable.cmake
cmake_minimum_required(VERSION 3.25)
foreach(variable GIT SOURCE REPOSITORY FETCHED)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "fetchable.cmake: ${variable} is not set")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/run_or_fail.cmake)
# Runs git ARGS in SOURCE. The commit takes an identity of its own, which a
# machine need not have.
function(git)
  dice_run("${GIT}" -C "${SOURCE}" -c user.name=dice-tests
    -c user.email=dice-tests@invalid ${ARGN})
  set(output "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${REPOSITORY}" "${REPOSITORY}.index" ${FETCHED})
# The index lives beside the repository, whose folder no other test need
# have made yet.
get_filename_component(parent "${REPOSITORY}" DIRECTORY)
file(MAKE_DIRECTORY "${parent}")
# A build folder is no source, whatever its name: each folder at the top of
# the work tree that holds a CMakeCache.txt, and that git does not ignore
# already (naming one that it ignores is an error), is left out, with the
# repositories that its tests fetched.
file(GLOB caches "${SOURCE}/*/CMakeCache.txt")
set(builds "")
foreach(cache IN LISTS caches)
  get_filename_component(build "${cache}" DIRECTORY)
  get_filename_component(build "${build}" NAME)
  execute_process(COMMAND "${GIT}" -C "${SOURCE}" check-ignore -q "${build}"
                  RESULT_VARIABLE ignored)
  if(NOT ignored EQUAL 0)
    list(APPEND builds ":(exclude)${build}")
  endif()
endforeach()
set(ENV{GIT_INDEX_FILE} "${REPOSITORY}.index")
git(add -A -- . ${builds})
git(write-tree)
git(commit-tree ${output} -m "The code at hand")
set(commit ${output})
unset(ENV{GIT_INDEX_FILE})
git(init -q --bare "${REPOSITORY}")
git(push -q "${REPOSITORY}" ${commit}:refs/heads/main)
