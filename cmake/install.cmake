# Installs the model as a library: its headers under dice_model/, the static
# library, a CMake package (find_package(dice 1.0 CONFIG), target dice::model)
# and dice.pc for pkg-config. Every path in them is relative to the prefix,
# so an installed copy still works when its folder is moved. A Debug build's
# library and .pc file have names of their own (libdice_modeld.a,
# dice-debug.pc), so that Debug and Release share a prefix. A parent project
# that exports a target linking dice::model turns DICE_INSTALL on, so that
# the model is in an export set of its own.
set(dice_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/dice)
install(TARGETS dice_model EXPORT dice-targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT dice-targets NAMESPACE dice:: DESTINATION ${dice_cmake_dir})

configure_package_config_file(cmake/dice-config.cmake.in
  ${PROJECT_BINARY_DIR}/dice-config.cmake
  INSTALL_DESTINATION ${dice_cmake_dir})
install(FILES ${PROJECT_BINARY_DIR}/dice-config.cmake
              ${PROJECT_BINARY_DIR}/dice-config-version.cmake
        DESTINATION ${dice_cmake_dir})

# pkg-config finds the prefix from the file's own folder, which is
# CMAKE_INSTALL_LIBDIR/pkgconfig below it, unless that folder is absolute.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(dice_pc_prefix "${CMAKE_INSTALL_PREFIX}")
  set(dice_pc_libdir "${CMAKE_INSTALL_LIBDIR}")
else()
  set(dice_pc_folder "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig")
  cmake_path(NORMAL_PATH dice_pc_folder)
  file(RELATIVE_PATH dice_pc_up "${dice_pc_folder}" /prefix)
  string(REGEX REPLACE "/$" "" dice_pc_up "${dice_pc_up}")
  set(dice_pc_prefix "\${pcfiledir}/${dice_pc_up}")
  set(dice_pc_libdir "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(dice_pc_includedir "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(dice_pc_includedir "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
# pkg-config knows no configurations: dice.pc is the release library's,
# dice-debug.pc the Debug one's. What links the model needs what its objects
# were built with: the target's own link options, which the generate step
# fills in, for each configuration.
set(dice_pc_name $<IF:$<CONFIG:Debug>,dice-debug,dice>)
configure_file(cmake/dice.pc.in ${PROJECT_BINARY_DIR}/dice.pc.in @ONLY)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/pkgconfig/$<CONFIG>/${dice_pc_name}.pc
     INPUT ${PROJECT_BINARY_DIR}/dice.pc.in)
install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/$<CONFIG>/${dice_pc_name}.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# Under the model's own name: CMAKE_INSTALL_DOCDIR is named after the
# top-level project, which is a parent's where there is one.
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/dice)
