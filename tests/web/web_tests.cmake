# The web page edition's tests. Its shell runs here natively on a scratch directory; with VANTIKO_WEB_TESTS the
# browser tests run the site that scripts/web builds in headless Chromium beside this build's program (they
# fail when the site or the browser is missing: scripts/test installs and builds both).
add_executable(test_webshell ${CMAKE_SOURCE_DIR}/tests/web/webshell_test.cpp ${CMAKE_SOURCE_DIR}/src/platform/web/webshell.cpp
                             ${CMAKE_SOURCE_DIR}/tests/support/test_main.cpp ${CMAKE_SOURCE_DIR}/tests/support/run_program.cpp)
target_include_directories(test_webshell PRIVATE ${CMAKE_SOURCE_DIR}/tests)
# The page's shell takes the place of the system's shell in the platform library.
target_link_libraries(test_webshell PRIVATE vantiko_all GTest::gtest)
target_compile_definitions(test_webshell PRIVATE VANTIKO_BINARY="$<TARGET_FILE:vantiko>" VANTIKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
gtest_discover_tests(test_webshell DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

option(VANTIKO_WEB_TESTS "Run the browser tests of the web page edition" OFF)
set(VANTIKO_WEB_SITE ${CMAKE_SOURCE_DIR}/build-web/site CACHE PATH "The web page edition's site for the browser tests")
if(VANTIKO_WEB_TESTS)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  foreach(case pictures-vga pictures-ega pictures-herc typed-keys upload-config refused-upload bad-input shell controls)
    add_test(NAME WebPage.${case}
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/web/web_test.py --site ${VANTIKO_WEB_SITE}
                     --program $<TARGET_FILE:vantiko> --screenshots ${CMAKE_SOURCE_DIR}/scripts/screenshots.sh ${case})
    set_tests_properties(WebPage.${case} PROPERTIES TIMEOUT 900)
  endforeach()
endif()
