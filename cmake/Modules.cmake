# Helpers that turn a folder into a library and its mirror under tests/ into a test program.
#
# snowpaint_module(NAME DIR DEPS ...)  a static library of DIR/**/*.cpp; a folder with no
#                                      .cpp yet becomes a header-only interface library.
# snowpaint_tests_for_all_modules()    tests/DIR/**/*.cpp of every module -> test_NAME, run
#                                      through CTest, one CTest entry per test case.
# snowpaint_benchmarks()               bench/*.cpp -> one benchmark program each.

set(SNOWPAINT_MODULES "" CACHE INTERNAL "")

function(snowpaint_module name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  set(SNOWPAINT_MODULES ${SNOWPAINT_MODULES} "${name}|${dir}" CACHE INTERNAL "")
endfunction()

function(snowpaint_tests_for_all_modules)
  file(GLOB_RECURSE support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
  add_library(test_support STATIC ${support} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(test_support PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(test_support PUBLIC GTest::gtest)
  foreach(entry ${SNOWPAINT_MODULES})
    string(REPLACE "|" ";" parts ${entry})
    list(GET parts 0 name)
    list(GET parts 1 dir)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
    if(tests)
      add_executable(test_${name} ${tests})
      target_link_libraries(test_${name} PRIVATE ${name} test_support GTest::gtest_main GTest::gmock)
      target_compile_definitions(test_${name} PRIVATE
        SNOWPAINT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        SNOWPAINT_BINARY_DIR="${CMAKE_BINARY_DIR}")
      if(TARGET snowpaint_plugin)
        target_link_libraries(test_${name} PRIVATE snowpaint_plugin)
      endif()
      gtest_discover_tests(test_${name}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        DISCOVERY_TIMEOUT 120
        PROPERTIES ENVIRONMENT "SNOWPAINT_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
    endif()
  endforeach()
endfunction()

function(snowpaint_benchmarks)
  file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  foreach(src ${benches})
    get_filename_component(stem ${src} NAME_WE)
    add_executable(bench_${stem} ${src})
    set(libs "")
    foreach(entry ${SNOWPAINT_MODULES})
      string(REPLACE "|" ";" parts ${entry})
      list(GET parts 0 name)
      list(APPEND libs ${name})
    endforeach()
    target_link_libraries(bench_${stem} PRIVATE benchmark::benchmark ${libs})
    target_compile_definitions(bench_${stem} PRIVATE SNOWPAINT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  endforeach()
endfunction()
