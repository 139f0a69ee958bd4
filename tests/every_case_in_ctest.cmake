# Fails unless every case of each test program in PROGRAMS (separated by |)
# is a test that ctest lists in the build DIR, as it is or in its late
# copies alone, so that no program's cases drop out of the runs unnoticed.
# Usage: cmake -DPROGRAMS=... -DDIR=... -DCTEST=... [-DCONFIG=...] -P
# every_case_in_ctest.cmake
cmake_minimum_required(VERSION 3.25)

# A multi-config build lists its discovered tests for a configuration alone.
execute_process(COMMAND ${CTEST} --test-dir ${DIR} -C "${CONFIG}" -N
  OUTPUT_VARIABLE listed RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest -N failed in ${DIR}: ${status}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]+" listed "${listed}")
list(TRANSFORM listed REPLACE "^Test +#[0-9]+: " "")
list(TRANSFORM listed REPLACE "\\.(ParentLate|ChildLate)$" "")

string(REPLACE "|" ";" programs "${PROGRAMS}")
set(failed OFF)
foreach(program IN LISTS programs)
  execute_process(COMMAND ${program} --gtest_list_tests
    OUTPUT_VARIABLE output RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${program} --gtest_list_tests failed: ${status}")
  endif()
  # A suite's line ends in a dot; its cases follow, indented; either may
  # end in a comment on the parameters.
  string(REPLACE "\n" ";" lines "${output}")
  set(suite "")
  set(missing "")
  set(cases 0)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE " *#.*$" "" line "${line}")
    if(line MATCHES "^([A-Za-z0-9_/]+\\.)$")
      set(suite ${CMAKE_MATCH_1})
    elseif(line MATCHES "^  +([A-Za-z0-9_/]+)$")
      math(EXPR cases "${cases} + 1")
      if(NOT "${suite}${CMAKE_MATCH_1}" IN_LIST listed)
        list(APPEND missing "${suite}${CMAKE_MATCH_1}")
      endif()
    endif()
  endforeach()
  if(cases EQUAL 0)
    message(SEND_ERROR "${program} lists no case")
    set(failed ON)
  elseif(missing)
    list(JOIN missing " " missing)
    message(SEND_ERROR "ctest runs none of these cases of ${program}: "
            "${missing}")
    set(failed ON)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "cases of the test programs are not in ctest")
endif()
