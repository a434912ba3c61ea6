# cmake --build <build> --target uninstall: removes the files the last
# `cmake --install` of the build folder put in place (install_manifest.txt),
# then the folders that install made (install_folders.txt), deepest first and
# only where nothing else has come into them. Nothing else is touched. An
# install into a DESTDIR is taken away with the same DESTDIR.
#   cmake -DBUILD_DIR=<build> -P Uninstall.cmake
set(manifest "${BUILD_DIR}/install_manifest.txt")
set(record "${BUILD_DIR}/install_folders.txt")
if(NOT EXISTS "${manifest}")
  message(FATAL_ERROR "Nothing to uninstall: ${manifest} is missing (no cmake --install from this build folder).")
endif()
file(STRINGS "${manifest}" files)
foreach(file IN LISTS files)
  # The manifest leaves DESTDIR out, as the install got it.
  set(file "$ENV{DESTDIR}${file}")
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
  endif()
endforeach()
if(EXISTS "${record}")
  file(STRINGS "${record}" dirs)
  # A folder sorts after its parent: descending order empties children first.
  list(SORT dirs ORDER DESCENDING)
  set(kept)
  foreach(dir IN LISTS dirs)
    if(NOT IS_DIRECTORY "${dir}")
      continue()
    endif()
    # rmdir leaves a folder that holds anything, hidden files included.
    execute_process(COMMAND rmdir "${dir}" RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
    if(failed)
      list(APPEND kept "${dir}")
    else()
      message(STATUS "Removing ${dir}/")
    endif()
  endforeach()
  list(SORT kept)
  string(REPLACE ";" "\n" text "${kept}")
  if(kept)
    string(APPEND text "\n")
  endif()
  file(WRITE "${record}" "${text}")
endif()
