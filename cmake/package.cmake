# The packages that cpack makes of the install: a .tar.gz, whose paths are
# relative, so it unpacks anywhere, and a .deb named and versioned as Debian
# names its own (dice_1.0.0-1_amd64.deb), whose dependencies dpkg-shlibdeps
# reads off dice-demo. The packagers' build is the package preset.
set(CPACK_PACKAGE_VENDOR "the dice authors")
set(CPACK_PACKAGE_CONTACT "the dice authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR TGZ)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
