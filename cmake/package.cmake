# The package that cpack makes of the install: a .tar.gz, whose paths are
# relative, so it unpacks anywhere. Debian's packages are debian/'s, which
# Debian's own tools build. The packagers' build is the package preset.
set(CPACK_PACKAGE_VENDOR "the dice authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR TGZ)

# Every file of the archive bears the release's date, that of the newest
# entry of debian/changelog, so that one source gives the same bytes
# wherever and whenever it is built; a SOURCE_DATE_EPOCH that the packager
# sets still wins. The date is UTC, as Debian's tools write it.
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog trailer REGEX "^ -- "
     LIMIT_COUNT 1)
set(months Mar Apr May Jun Jul Aug Sep Oct Nov Dec Jan Feb)
if(NOT trailer MATCHES
   " ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9]+):([0-9]+):([0-9]+) \\+0000$")
  message(FATAL_ERROR "debian/changelog's newest entry has no UTC date")
endif()
# Days since 1970 of a date in a calendar whose years begin in March, so
# that the leap day ends the year.
list(FIND months ${CMAKE_MATCH_2} month)
set(year ${CMAKE_MATCH_3})
if(month GREATER 9)
  math(EXPR year "${year} - 1")
endif()
math(EXPR epoch "(365 * ${year} + ${year} / 4 - ${year} / 100 + ${year} / 400
  + (153 * ${month} + 2) / 5 + ${CMAKE_MATCH_1} - 1 - 719468) * 86400
  + ${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackDate.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT
     "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
")
include(CPack)
