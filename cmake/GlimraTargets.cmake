# glimra_library(<name> [DEPS ...]): one static library per folder, built from
# every .cpp in it (a subfolder is a target of its own); the folder's parent is the include root ("shapes/X.h").
function(glimra_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES_GLOB" ${ARGN})
  if(NOT ARG_SOURCES_GLOB)
    set(ARG_SOURCES_GLOB "*.cpp")
  endif()
  set(patterns)
  foreach(p ${ARG_SOURCES_GLOB})
    list(APPEND patterns "${CMAKE_CURRENT_SOURCE_DIR}/${p}")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}" "${GLIMRA_GENERATED_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}" "${GLIMRA_GENERATED_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# An executable of every .cpp below the calling folder; nothing when there
# are none. Sets <name>_MADE in the caller.
function(_glimra_program name extra_include)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    set(${name}_MADE FALSE PARENT_SCOPE)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}" "${extra_include}" "${GLIMRA_GENERATED_DIR}")
  set(${name}_MADE TRUE PARENT_SCOPE)
endfunction()

# glimra_test(<name> [QT] DEPS ...): one test program per folder under tests/,
# every test registered with CTest. QT gives it a main() that creates a
# QApplication (window tests run offscreen).
function(glimra_test name)
  cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
  _glimra_program(${name} "${CMAKE_SOURCE_DIR}/tests")
  if(NOT ${name}_MADE)
    return()
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock glimra_testsupport)
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE glimra_testmain_qt)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GLIMRA_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data;GLIMRA_RESOURCE_DIR=${CMAKE_BINARY_DIR}/resources"
               LABELS ${name})
endfunction()

# glimra_bench(<name> DEPS ...): one benchmark program per folder under bench/.
function(glimra_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  _glimra_program(${name} "${CMAKE_SOURCE_DIR}/bench")
  if(${name}_MADE)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  endif()
endfunction()
