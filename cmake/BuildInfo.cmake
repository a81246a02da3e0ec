# The program's build information: <build>/data/Resources/build_info.json, written when the
# project is configured and again at every build, so it follows the checked-out revision.
#
#   {"BuildNumber":"<commits in the history of HEAD>","Revision":"<commit id>","BuildDate":"<UTC>"}
#
# Without git, or outside a repository, the number is "0" and the revision "unknown". The
# source tree keeps no such file. framework/core/BuildInfo.cpp is compiled with the data
# folder's path (SNOWPAINT_BUILD_DATA_DIR) and reads the file from there when the
# application's own data folder has none.
#
# Included once from the top-level CMakeLists.txt (after the modules are declared); the same
# file runs as the build step's script (cmake -P) with SOURCE_DIR and OUTPUT set.

if(CMAKE_SCRIPT_MODE_FILE)
  set(build_number "0")
  set(revision "unknown")
  find_program(git_program git)
  if(git_program)
    execute_process(COMMAND ${git_program} rev-list --count HEAD WORKING_DIRECTORY ${SOURCE_DIR}
                    RESULT_VARIABLE count_result OUTPUT_VARIABLE count_output ERROR_QUIET
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${git_program} rev-parse HEAD WORKING_DIRECTORY ${SOURCE_DIR}
                    RESULT_VARIABLE revision_result OUTPUT_VARIABLE revision_output ERROR_QUIET
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(count_result EQUAL 0 AND count_output MATCHES "^[0-9]+$")
      set(build_number "${count_output}")
    endif()
    if(revision_result EQUAL 0 AND revision_output MATCHES "^[0-9a-f]+$")
      set(revision "${revision_output}")
    endif()
  endif()
  string(TIMESTAMP build_date "%Y-%m-%dT%H:%M:%SZ" UTC)
  file(WRITE ${OUTPUT}.tmp
       "{\"BuildNumber\":\"${build_number}\",\"Revision\":\"${revision}\",\"BuildDate\":\"${build_date}\"}\n")
  file(RENAME ${OUTPUT}.tmp ${OUTPUT})
  return()
endif()

set(SNOWPAINT_BUILD_DATA_DIR ${CMAKE_BINARY_DIR}/data)
set(snowpaint_build_info_file ${SNOWPAINT_BUILD_DATA_DIR}/Resources/build_info.json)
file(MAKE_DIRECTORY ${SNOWPAINT_BUILD_DATA_DIR}/Resources)
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${snowpaint_build_info_file}
                -P ${CMAKE_CURRENT_LIST_FILE})
add_custom_target(build_info ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${snowpaint_build_info_file}
          -P ${CMAKE_CURRENT_LIST_FILE}
  BYPRODUCTS ${snowpaint_build_info_file}
  COMMENT "Writing the build information"
  VERBATIM)
add_dependencies(framework_core build_info)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/framework/core/BuildInfo.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS SNOWPAINT_BUILD_DATA_DIR="${SNOWPAINT_BUILD_DATA_DIR}")
