# Installing the game like a desktop game, and its Debian package.
#
# `cmake --install` puts the program under games/ (where Debian keeps games), its content under
# share/snowpaint/assets (where the program looks, relative to itself), the desktop entry, the
# hicolor icons, the AppStream metadata, the manual page (section 6, made from --help by help2man) and the
# licence files under share/. `cpack -G DEB` (run in the build folder) makes snowpaint_*.deb
# with dependencies worked out by dpkg-shlibdeps. The player's data lives in the player's own
# folder and is never touched by installing or removing the package.
#
# Settings:
#   SNOWPAINT_APP_ID     reverse-DNS id of the desktop entry and the AppStream file
#   SNOWPAINT_HOMEPAGE   the project's web address; AppStream wants screenshots as web URLs, so
#                        the build's screenshot (share/snowpaint/screenshots/playing.png) is
#                        expected to be published under <homepage>/screenshots/
#   SNOWPAINT_MAINTAINER the package's maintainer field
# Sanitizer builds install nothing: their programs are for tests only.
include(GNUInstallDirs)

set(SNOWPAINT_APP_ID "net.snowpaint.Snowpaint" CACHE STRING "Desktop and AppStream id")
set(SNOWPAINT_HOMEPAGE "https://snowpaint.example.org" CACHE STRING "The project's web address")
set(SNOWPAINT_MAINTAINER "The Snowpaint developers <developers@snowpaint.example.org>"
    CACHE STRING "The Debian package's maintainer")
string(TIMESTAMP SNOWPAINT_RELEASE_DATE "%Y-%m-%d" UTC)

set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${packaging_out})
configure_file(${CMAKE_SOURCE_DIR}/packaging/snowpaint.desktop.in
               ${packaging_out}/${SNOWPAINT_APP_ID}.desktop COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/metainfo.xml.in
               ${packaging_out}/${SNOWPAINT_APP_ID}.metainfo.xml @ONLY)

# Made from the built program: the manual page from --help, a screenshot of a level in play.
find_program(SNOWPAINT_HELP2MAN help2man)
find_program(SNOWPAINT_GZIP gzip REQUIRED)
set(man_page ${packaging_out}/snowpaint.6.gz)
set(screenshot ${packaging_out}/screenshots/playing.png)
set(changelog ${packaging_out}/changelog.gz)
if(SNOWPAINT_HELP2MAN)
  add_custom_command(OUTPUT ${man_page}
    COMMAND ${SNOWPAINT_HELP2MAN} --no-info --section=6 --version-string=${PROJECT_VERSION}
            "--name=trace dotted drawings in the snow" --output=${packaging_out}/snowpaint.6
            $<TARGET_FILE:snowpaint>
    COMMAND ${SNOWPAINT_GZIP} -9nf ${packaging_out}/snowpaint.6
    DEPENDS snowpaint VERBATIM COMMENT "Manual page from snowpaint --help")
else()
  message(STATUS "help2man not found: no manual page will be installed")
  set(man_page "")
endif()
add_custom_command(OUTPUT ${screenshot}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${packaging_out}/shots ${packaging_out}/shot-data
  COMMAND $<TARGET_FILE:snowpaint> --headless --autoplay 1 --size 1280x720
          --screenshots ${packaging_out}/shots --data-dir ${packaging_out}/shot-data
  COMMAND ${CMAKE_COMMAND} -E copy ${packaging_out}/shots/01_level1_playing.png ${screenshot}
  DEPENDS snowpaint VERBATIM COMMENT "Screenshot of a level, played headless")
add_custom_command(OUTPUT ${changelog}
  COMMAND ${SNOWPAINT_GZIP} -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog COMMENT "Compressed changelog")

if(NOT SNOWPAINT_SANITIZE)
  add_custom_target(packaging_files ALL DEPENDS ${man_page} ${screenshot} ${changelog})

  install(TARGETS snowpaint RUNTIME DESTINATION games)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/snowpaint/assets
          PATTERN src EXCLUDE PATTERN "*.guid" EXCLUDE)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
  install(FILES ${packaging_out}/${SNOWPAINT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${packaging_out}/${SNOWPAINT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${screenshot} DESTINATION ${CMAKE_INSTALL_DATADIR}/snowpaint/screenshots)
  if(man_page)
    install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  endif()
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${changelog}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/snowpaint)
endif()

# The package test makes the package, unpacks it and plays a level from it (Release-type builds).
if(SNOWPAINT_TESTS AND NOT SNOWPAINT_SANITIZE)
  add_test(NAME package_builds_installs_and_plays
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/package_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(package_builds_installs_and_plays PROPERTIES TIMEOUT 300)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME snowpaint)
set(CPACK_PACKAGE_VENDOR "The Snowpaint developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual game: trace dotted drawings in the snow")
set(CPACK_PACKAGE_DESCRIPTION
    "Hold the mouse button or a finger on a field of snow and drag like a stick\nto aim; after a short charge an arched stream lands on the aim point and\nmelts the snow. Cover enough of each dotted drawing to pass the level and\nearn up to three stars.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SNOWPAINT_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${SNOWPAINT_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
