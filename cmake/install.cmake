# Installs the model as a library: its headers under dice_model/, the static
# library, a CMake package (find_package(dice 1.0 CONFIG), target dice::model)
# and dice.pc for pkg-config. Every path in them is relative to the prefix,
# so an installed copy still works when its folder is moved. A parent project
# that exports a target linking dice::model turns DICE_INSTALL on, so that
# the model is in an export set of its own.
include(CMakePackageConfigHelpers)

set(dice_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/dice)
install(TARGETS dice_model EXPORT dice-targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT dice-targets NAMESPACE dice:: DESTINATION ${dice_cmake_dir})

configure_package_config_file(cmake/dice-config.cmake.in
  ${PROJECT_BINARY_DIR}/dice-config.cmake
  INSTALL_DESTINATION ${dice_cmake_dir})
# Another major version is another interface; the library is built for one
# pointer size, which the version file checks too.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/dice-config-version.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/dice-config.cmake
              ${PROJECT_BINARY_DIR}/dice-config-version.cmake
        DESTINATION ${dice_cmake_dir})

# pkg-config finds the prefix from the file's own folder, which is
# CMAKE_INSTALL_LIBDIR/pkgconfig below it, unless that folder is absolute.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(dice_pc_prefix "${CMAKE_INSTALL_PREFIX}")
  set(dice_pc_libdir "${CMAKE_INSTALL_LIBDIR}")
else()
  set(dice_pc_prefix "\${pcfiledir}")
  string(REPLACE "/" ";" dice_pc_levels "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
  foreach(level IN LISTS dice_pc_levels)
    string(APPEND dice_pc_prefix "/..")
  endforeach()
  set(dice_pc_libdir "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(dice_pc_includedir "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(dice_pc_includedir "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
# What links the model needs what its objects were built with: the target's
# own link options, which the generate step fills in.
configure_file(cmake/dice.pc.in ${PROJECT_BINARY_DIR}/dice.pc.in @ONLY)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/dice.pc
     INPUT ${PROJECT_BINARY_DIR}/dice.pc.in)
install(FILES ${PROJECT_BINARY_DIR}/dice.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
