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

# pkg-config knows no configurations: dice.pc is the release library's,
# dice-debug.pc the Debug one's. What links the model needs what its objects
# were built with: the target's own link options, which the generate step
# fills in, for each configuration. Each comes in two forms, of which the
# install takes one for the prefix that it installs to:
# - /usr, absolute, so that pkg-config drops the system's own folders from
#   the flags, as it does for every package there;
# - any other, relocatable: the prefix is found from the file's own folder,
#   CMAKE_INSTALL_LIBDIR/pkgconfig below it, unless that folder is absolute.
set(dice_pc_name $<IF:$<CONFIG:Debug>,dice-debug,dice>)
foreach(form system relocatable)
  set(dice_pc_prefix /usr)
  if(form STREQUAL "relocatable" AND IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    set(dice_pc_prefix "${CMAKE_INSTALL_PREFIX}")
  elseif(form STREQUAL "relocatable")
    set(dice_pc_folder "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig")
    cmake_path(NORMAL_PATH dice_pc_folder)
    file(RELATIVE_PATH dice_pc_up "${dice_pc_folder}" /prefix)
    string(REGEX REPLACE "/$" "" dice_pc_up "${dice_pc_up}")
    set(dice_pc_prefix "\${pcfiledir}/${dice_pc_up}")
  endif()
  foreach(dir LIBDIR INCLUDEDIR)
    string(TOLOWER "dice_pc_${dir}" variable)
    set(${variable} "\${prefix}/${CMAKE_INSTALL_${dir}}")
    if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
      set(${variable} "${CMAKE_INSTALL_${dir}}")
    endif()
  endforeach()
  configure_file(cmake/dice.pc.in ${PROJECT_BINARY_DIR}/${form}.pc.in @ONLY)
  file(GENERATE
       OUTPUT ${PROJECT_BINARY_DIR}/pkgconfig/$<CONFIG>/${form}/${dice_pc_name}.pc
       INPUT ${PROJECT_BINARY_DIR}/${form}.pc.in)
endforeach()
install(CODE "
  set(dice_pc_form relocatable)
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(dice_pc_form system)
  endif()
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\"
       TYPE FILE FILES
       \"${PROJECT_BINARY_DIR}/pkgconfig/$<CONFIG>/\${dice_pc_form}/${dice_pc_name}.pc\")")

# Under the model's own name: CMAKE_INSTALL_DOCDIR is named after the
# top-level project, which is a parent's where there is one.
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/dice)
