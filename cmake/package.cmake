# The package that cpack makes of the install: a .tar.gz, whose paths are
# relative, so it unpacks anywhere. Debian's packages are debian/'s, which
# Debian's own tools build. The packagers' build is the package preset.
set(CPACK_PACKAGE_VENDOR "the dice authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR TGZ)
include(CPack)
