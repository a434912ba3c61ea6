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

# Precompiled headers: most of a GUI or test file's compile time goes into
# parsing Qt's headers. Only stable Qt and std headers go in, never our own.
# The GUI library's set is the headers its files include most; all of
# <QtWidgets> would cost each small file more than it saves.
set(HARLO_PCH_STD <algorithm> <cmath> <cstring> <functional> <memory>)
set(HARLO_PCH_GUI <QWidget> <QPainter> <QTimer> <QMouseEvent> <QString> <QList> <QLabel>
    <QDialog> <QDebug> <QPushButton> <QPixmap> <QByteArray> <QPointer> <QHBoxLayout>
    <QPropertyAnimation> ${HARLO_PCH_STD})

# ccache caches a file compiled with a precompiled header only when it may
# be sloppy about the header's defines and time macros (none are used here).
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" AND NOT CMAKE_CXX_COMPILER_LAUNCHER MATCHES "SLOPPINESS")
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

function(harlo_finish_gui)
  get_property(srcs GLOBAL PROPERTY HARLO_GUI_SOURCES)
  get_property(libs GLOBAL PROPERTY HARLO_GUI_LIBRARIES)
  add_library(harlo_gui STATIC ${srcs})
  target_precompile_headers(harlo_gui PRIVATE ${HARLO_PCH_GUI})
  target_link_libraries(harlo_gui PUBLIC harlo_device harlo_sim ${libs}
                        Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network)
  # The .ui files live beside their classes in several folders.
  set_target_properties(harlo_gui PROPERTIES AUTOUIC_SEARCH_PATHS
    "${CMAKE_SOURCE_DIR}/app;${CMAKE_SOURCE_DIR}/widgets;${CMAKE_SOURCE_DIR}/channels;${CMAKE_SOURCE_DIR}/eq;${CMAKE_SOURCE_DIR}/pages;${CMAKE_SOURCE_DIR}/presets;${CMAKE_SOURCE_DIR}/dialogs")

  # The test programs link the same objects, with the core's, as one shared
  # library: each link is ten times faster than one that copies the static
  # library in (100 MB per test under ASan). The program, the screen check
  # and the benchmarks stay static.
  if(HARLO_BUILD_TESTS)
    add_library(harlo_gui_shared SHARED
      $<TARGET_OBJECTS:harlo_gui> $<TARGET_OBJECTS:harlo_device> $<TARGET_OBJECTS:harlo_sim>
      $<TARGET_OBJECTS:harlo_eqmath> $<TARGET_OBJECTS:harlo_presetcodec>)
    target_link_libraries(harlo_gui_shared PRIVATE harlo_gui
                          PUBLIC Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network)
    set_target_properties(harlo_gui_shared PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  endif()
endfunction()

# harlo_test_pch(<var> <libs...>): the name of the target whose precompiled
# header the tests linking <libs> share, made on first use. A PCH is only
# valid with the same flags and definitions, so the helper links what the
# tests link; one per set of libraries (the core tests have no Qt GUI).
function(harlo_test_pch var)
  string(MAKE_C_IDENTIFIER "harlo_testpch_${ARGN}" helper)
  if(NOT TARGET ${helper})
    set(src ${CMAKE_BINARY_DIR}/${helper}.cpp)
    if(NOT EXISTS ${src})
      file(WRITE ${src} "// Only builds the tests' shared precompiled header.\n")
    endif()
    add_library(${helper} OBJECT ${src})
    target_link_libraries(${helper} PRIVATE ${ARGN} Qt5::Test)
    set_target_properties(${helper} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    set(headers <QtTest> ${HARLO_PCH_STD})
    if("harlo_gui_shared" IN_LIST ARGN)
      list(APPEND headers <QLabel> <QLineEdit> <QPushButton> <QMenu> <QScrollArea> <QPainter>)
    endif()
    target_precompile_headers(${helper} PRIVATE ${headers})
  endif()
  set(${var} ${helper} PARENT_SCOPE)
endfunction()

# harlo_add_qtests(LIBS <libs...>): one test executable per tst_*.cpp of the
# calling folder, registered with CTest as <folder>_<name>, run offscreen.
function(harlo_add_qtests)
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  list(TRANSFORM ARG_LIBS REPLACE "^harlo_gui$" harlo_gui_shared)
  harlo_test_pch(pch ${ARG_LIBS})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(src ${tests})
    get_filename_component(name ${src} NAME_WE)
    set(target ${folder}_${name})
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} Qt5::Test)
    target_precompile_headers(${target} REUSE_FROM ${pch})
    # The (empty) moc file of a test would only pay for loading the PCH.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
                                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    target_compile_definitions(${target} PRIVATE HARLO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HARLO_TEST=1"
      TIMEOUT 1200
      LABELS "${folder};${ARG_LABELS}")
    list(FIND HARLO_TEST_COSTS ${target} at)
    if(at GREATER -1)
      math(EXPR at "${at} + 1")
      list(GET HARLO_TEST_COSTS ${at} cost)
      set_tests_properties(${target} PROPERTIES COST ${cost})
    endif()
  endforeach()
endfunction()
