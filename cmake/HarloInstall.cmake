# What `cmake --install` puts under the prefix, and how it is taken away.
#
# Every install rule goes through harlo_install(), which notes its
# destination. The install's first step records in the build folder, beside
# CMake's install_manifest.txt, the folders it is about to make
# (install_folders.txt); `cmake --build <build> --target uninstall` removes
# the manifest's files, then those folders where they are left empty.
include(GNUInstallDirs)

# cpack installs this component by name: its install writes a manifest of
# its own and leaves install_manifest.txt to `cmake --install`.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME harlo-control)

set(HARLO_INSTALL_FOLDERS_STEP ${PROJECT_BINARY_DIR}/install_folders_step.cmake)
install(SCRIPT ${HARLO_INSTALL_FOLDERS_STEP})

# harlo_install(<install() arguments>): install(), its DESTINATION noted.
function(harlo_install)
  install(${ARGN})
  list(FIND ARGN DESTINATION at)
  if(at LESS 0)
    message(FATAL_ERROR "harlo_install() without a DESTINATION: ${ARGN}")
  endif()
  math(EXPR at "${at} + 1")
  list(GET ARGN ${at} destination)
  set_property(GLOBAL APPEND PROPERTY HARLO_INSTALL_DESTINATIONS ${destination})
endfunction()

# After the last harlo_install(): the first step's script and the uninstall.
function(harlo_finish_install)
  get_property(destinations GLOBAL PROPERTY HARLO_INSTALL_DESTINATIONS)
  list(REMOVE_DUPLICATES destinations)
  file(WRITE ${HARLO_INSTALL_FOLDERS_STEP}
    "set(destinations \"${destinations}\")\n"
    "set(record \"${PROJECT_BINARY_DIR}/install_folders.txt\")\n"
    "include(\"${PROJECT_SOURCE_DIR}/cmake/RecordInstallFolders.cmake\")\n")
  add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake
    COMMENT "Removing what cmake --install put under the prefix"
    VERBATIM)
endfunction()
