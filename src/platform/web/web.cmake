# The web page's build (included by the top CMakeLists.txt under Emscripten's toolchain; scripts/web runs it):
# the instrument's layers, the platform layer holding the page's backend (cmake/layers.cmake chooses it), linked
# into vantiko.js and vantiko.wasm, with the page around them, all in build-web/site. Nothing is fetched: no
# Emscripten port is used, only the system libraries that come with Emscripten.
set(VANTIKO_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
set(VANTIKO_SITE_DIR ${CMAKE_BINARY_DIR}/site)

add_executable(vantiko ${CMAKE_SOURCE_DIR}/src/core/main.cpp)
target_link_libraries(vantiko PRIVATE vantiko_core)
# Emscripten's JavaScript optimiser runs on Node at the link and needs Debian's Node modules.
set_target_properties(vantiko PROPERTIES RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
set_target_properties(vantiko PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${VANTIKO_SITE_DIR}
                                         LINK_DEPENDS ${VANTIKO_WEB_DIR}/page.js)
target_link_options(vantiko PRIVATE
  # Every wait of the program gives the browser its turn; the instrument's loops stay as they are.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  # The end of the program is the page's end of the run: exit handlers run and the page is told the status.
  -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sUSE_SDL=0
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=['_main','_malloc']"
  "-sEXPORTED_RUNTIME_METHODS=['FS']"
  --pre-js ${VANTIKO_WEB_DIR}/page.js)

set(vantiko_page_files)
foreach(file index.html page.css)
  add_custom_command(OUTPUT ${VANTIKO_SITE_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${VANTIKO_WEB_DIR}/${file} ${VANTIKO_SITE_DIR}/${file}
    DEPENDS ${VANTIKO_WEB_DIR}/${file})
  list(APPEND vantiko_page_files ${VANTIKO_SITE_DIR}/${file})
endforeach()
add_custom_target(vantiko_page ALL DEPENDS ${vantiko_page_files})
