# The web page edition's tests. Its shell runs here natively on a scratch directory, built with the platform
# files it stands on alone (the platform library holds the system's shell in its place); with VANTIKO_WEB_TESTS
# the browser tests run the site that scripts/web builds in headless Chromium beside this build's program (they
# fail when the site or the browser is missing: scripts/test installs and builds both).
set(vantiko_webshell_sources webshell_test.cpp ../../src/platform/web/webshell.cpp)
foreach(file console textscreen dirsearch dospath textfile wholefile)
  list(APPEND vantiko_webshell_sources ../../src/platform/${file}.cpp)
endforeach()
list(TRANSFORM vantiko_webshell_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
add_executable(test_webshell ${vantiko_webshell_sources})
target_include_directories(test_webshell PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(test_webshell PRIVATE GTest::gtest_main)
gtest_discover_tests(test_webshell DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

option(VANTIKO_WEB_TESTS "Run the browser tests of the web page edition" OFF)
set(VANTIKO_WEB_SITE ${CMAKE_SOURCE_DIR}/build-web/site CACHE PATH "The web page edition's site for the browser tests")
if(VANTIKO_WEB_TESTS)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  foreach(case pictures-vga pictures-ega pictures-herc typed-keys upload-config refused-upload bad-input shell controls mouse)
    add_test(NAME WebPage.${case}
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/web/web_test.py --site ${VANTIKO_WEB_SITE}
                     --program $<TARGET_FILE:vantiko> --screenshots ${CMAKE_SOURCE_DIR}/scripts/screenshots.sh ${case})
    set_tests_properties(WebPage.${case} PROPERTIES TIMEOUT 900)
  endforeach()
endif()
