# Shared build helpers. GUI folders hand their sources to one library
# (harlo_gui) so that the folders can depend on each other freely; the
# non-GUI core (device/, sim/) stays in libraries that link Qt Core only.

function(harlo_apply_sanitizers)
  if(HARLO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
  endif()
  if(HARLO_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      message(FATAL_ERROR "HARLO_FUZZ needs clang (configure with CXX=clang++)")
    endif()
    # Libraries get coverage instrumentation; only the fuzz targets link the
    # fuzzer's main (see fuzz/CMakeLists.txt).
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
  endif()
  if(HARLO_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
  endif()
endfunction()

# harlo_gui_sources(<files...>): add files to the GUI library.
function(harlo_gui_sources)
  foreach(f ${ARGN})
    get_filename_component(abs ${f} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY HARLO_GUI_SOURCES ${abs})
  endforeach()
endfunction()

# harlo_glob_gui_folder(): every .cpp/.h/.ui of the calling folder goes into
# the GUI library, except the files named in EXCLUDE.
function(harlo_glob_gui_folder)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB files CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
  foreach(ex ${ARG_EXCLUDE})
    list(REMOVE_ITEM files ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  harlo_gui_sources(${files})
endfunction()

# harlo_gui_libraries(<libs...>): extra libraries the GUI library links.
function(harlo_gui_libraries)
  set_property(GLOBAL APPEND PROPERTY HARLO_GUI_LIBRARIES ${ARGN})
endfunction()

function(harlo_finish_gui)
  get_property(srcs GLOBAL PROPERTY HARLO_GUI_SOURCES)
  get_property(libs GLOBAL PROPERTY HARLO_GUI_LIBRARIES)
  add_library(harlo_gui STATIC ${srcs})
  target_link_libraries(harlo_gui PUBLIC harlo_device harlo_sim ${libs}
                        Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network)
  # The .ui files live beside their classes in several folders.
  set_target_properties(harlo_gui PROPERTIES AUTOUIC_SEARCH_PATHS
    "${CMAKE_SOURCE_DIR}/app;${CMAKE_SOURCE_DIR}/widgets;${CMAKE_SOURCE_DIR}/channels;${CMAKE_SOURCE_DIR}/eq;${CMAKE_SOURCE_DIR}/pages;${CMAKE_SOURCE_DIR}/presets;${CMAKE_SOURCE_DIR}/dialogs")
endfunction()

# harlo_add_qtests(LIBS <libs...>): one test executable per tst_*.cpp of the
# calling folder, registered with CTest as <folder>_<name>, run offscreen.
function(harlo_add_qtests)
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(src ${tests})
    get_filename_component(name ${src} NAME_WE)
    set(target ${folder}_${name})
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} Qt5::Test)
    target_compile_definitions(${target} PRIVATE HARLO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HARLO_TEST=1"
      TIMEOUT 1200
      LABELS "${folder};${ARG_LABELS}")
  endforeach()
endfunction()
