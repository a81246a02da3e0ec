# Helpers that turn a folder into a library and its mirror under tests/ into a test program.
#
# snowpaint_module(NAME DIR DEPS ...)  a static library of DIR/**/*.cpp; a folder with no
#                                      .cpp yet becomes a header-only interface library.
# snowpaint_exclude_sources(FILE ...) leaves these files (relative to the source tree) out of
#                                      every module: one build's alternative to another's.
# snowpaint_tests_for_all_modules()    tests/DIR/**/*.cpp of every module -> test_NAME, run
#                                      through CTest, one CTest entry per test case.
# snowpaint_benchmarks()               bench/*.cpp -> one benchmark program each, all linked
#                                      with bench/support/*.cpp (bench_support).

set(SNOWPAINT_MODULES "" CACHE INTERNAL "")
set(SNOWPAINT_EXCLUDED_SOURCES "")

# Files of the source tree that this configuration does not compile.
macro(snowpaint_exclude_sources)
  foreach(file ${ARGN})
    list(APPEND SNOWPAINT_EXCLUDED_SOURCES ${CMAKE_SOURCE_DIR}/${file})
  endforeach()
endmacro()

function(snowpaint_module name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(sources AND SNOWPAINT_EXCLUDED_SOURCES)
    list(REMOVE_ITEM sources ${SNOWPAINT_EXCLUDED_SOURCES})
  endif()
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
  set(SNOWPAINT_DEPS_${name} ${ARG_DEPS} CACHE INTERNAL "")
endfunction()

# The module and every module it depends on, directly or not, in OUT.
function(snowpaint_module_closure name out)
  set(result ${name})
  set(queue ${name})
  while(queue)
    list(POP_FRONT queue current)
    foreach(dep ${SNOWPAINT_DEPS_${current}})
      if(DEFINED SNOWPAINT_DEPS_${dep} AND NOT dep IN_LIST result)
        list(APPEND result ${dep})
        list(APPEND queue ${dep})
      endif()
    endforeach()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Links TARGET with the modules named, keeping every object file: types register themselves
# from static initialisers in their own .cpp, which a plain static link would drop.
function(snowpaint_link_whole target)
  set(all "")
  foreach(name ${ARGN})
    snowpaint_module_closure(${name} closure)
    list(APPEND all ${closure})
  endforeach()
  list(REMOVE_DUPLICATES all)
  set(archives "")
  foreach(name ${all})
    get_target_property(kind ${name} TYPE)
    if(kind STREQUAL "STATIC_LIBRARY")
      list(APPEND archives $<TARGET_FILE:${name}>)
      add_dependencies(${target} ${name})
    endif()
  endforeach()
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive ${archives} -Wl,--no-whole-archive ${all})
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
      snowpaint_link_whole(test_${name} ${name})
      target_link_libraries(test_${name} PRIVATE test_support GTest::gtest_main GTest::gmock)
      target_compile_definitions(test_${name} PRIVATE
        SNOWPAINT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        SNOWPAINT_BINARY_DIR="${CMAKE_BINARY_DIR}")
      gtest_discover_tests(test_${name}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        DISCOVERY_TIMEOUT 120
        PROPERTIES ENVIRONMENT "SNOWPAINT_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
    endif()
  endforeach()
endfunction()

function(snowpaint_benchmarks)
  file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/support/*.cpp)
  if(SNOWPAINT_EXCLUDED_SOURCES)
    list(REMOVE_ITEM benches ${SNOWPAINT_EXCLUDED_SOURCES})
    list(REMOVE_ITEM support ${SNOWPAINT_EXCLUDED_SOURCES})
  endif()
  set(libs "")
  foreach(entry ${SNOWPAINT_MODULES})
    string(REPLACE "|" ";" parts ${entry})
    list(GET parts 0 name)
    list(APPEND libs ${name})
  endforeach()
  # Scenes and helpers that several benchmarks share.
  add_library(bench_support STATIC ${support} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(bench_support PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(bench_support PUBLIC ${libs})
  foreach(src ${benches})
    get_filename_component(stem ${src} NAME_WE)
    add_executable(bench_${stem} ${src})
    snowpaint_link_whole(bench_${stem} ${libs})
    target_link_libraries(bench_${stem} PRIVATE bench_support benchmark::benchmark)
    target_compile_definitions(bench_${stem} PRIVATE SNOWPAINT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  endforeach()
endfunction()
