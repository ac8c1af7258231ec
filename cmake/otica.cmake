# Helpers that declare a subsystem's libraries and its tests.
#
#   otica_core(<name> SOURCES ... [DEPS ...])  -> static library <name>_core (Qt Core + Sql only)
#   otica_ui(<name>   SOURCES ... [DEPS ...])  -> static library <name>_ui   (Qt Widgets), links <name>_core
#   otica_test(<name> SOURCES ... LIBS ...)    -> one test executable registered with CTest, headless
#   otica_bench(<name> SOURCES ... LIBS ...)   -> one benchmark executable (not a test)

function(otica_core name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name}_core STATIC ${A_SOURCES})
  target_include_directories(${name}_core PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name}_core PUBLIC Qt6::Core Qt6::Sql ${A_DEPS})
endfunction()

function(otica_ui name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name}_ui STATIC ${A_SOURCES})
  target_include_directories(${name}_ui PUBLIC ${CMAKE_SOURCE_DIR})
  set(core)
  if(TARGET ${name}_core)
    set(core ${name}_core)
  endif()
  target_link_libraries(${name}_ui PUBLIC ${core} common_ui Qt6::Widgets Qt6::PrintSupport ${A_DEPS})
endfunction()

function(otica_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE Qt6::Test common_testing ${A_LIBS})
  target_compile_definitions(${name} PRIVATE OTICA_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=${OTICA_TEST_PLATFORM};LC_ALL=C.UTF-8;TZ=America/Sao_Paulo"
    TIMEOUT 300)
endfunction()

function(otica_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  # Each sets its figures beside the same work done through SQLite's own C API.
  target_link_libraries(${name} PRIVATE common_testing ${A_LIBS} SQLite::SQLite3)
endfunction()

# Registers every test_*.cpp of the current folder as one test, linked to the given libraries.
function(otica_test_folder)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  foreach(src IN LISTS tests)
    get_filename_component(stem ${src} NAME_WE)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    otica_test(${folder}_${stem} SOURCES ${src} LIBS ${A_LIBS})
  endforeach()
endfunction()

# A subsystem whose sources sit in <sub>/core (no widgets) and <sub>/ui (screens).
function(otica_subsystem name)
  cmake_parse_arguments(A "" "" "CORE_DEPS;UI_DEPS" ${ARGN})
  file(GLOB core_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/core/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/core/*.h)
  file(GLOB ui_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h
                                     ${CMAKE_CURRENT_SOURCE_DIR}/screens.h)
  otica_core(${name} SOURCES ${core_src} DEPS common_core ${A_CORE_DEPS})
  otica_ui(${name} SOURCES ${ui_src} DEPS ${A_UI_DEPS})
endfunction()
