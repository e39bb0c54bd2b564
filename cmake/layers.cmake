# The instrument's layers, from the ground up. Each folder under src/ is one static library that links only the
# layers beneath it, so a call from a lower layer into a higher one fails to link; the include check of the test
# suite (scripts/check-layers) holds every source file to the same order.
set(VANTIKO_LAYERS platform state analysis acquisition files display ui core)

# The platform layer has two backends: the desktop's (SDL window, X window system, system shell, process clocks,
# SDL's audio capture, libsndfile's sound files) and the web page's (src/platform/web, built with Emscripten's
# toolchain by scripts/web). Every other layer is the same code in both.
if(EMSCRIPTEN)
  set(VANTIKO_OTHER_BACKEND
      "/src/platform/(presenter|windowframe|windowkeys|windowsystem|shell|cputime|audiocapture|soundfile)\\.cpp$")
else()
  set(VANTIKO_OTHER_BACKEND "/src/platform/web/")
  # The desktop backend's libraries, found here for every build that adds the layers.
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
  pkg_check_modules(XEXT REQUIRED IMPORTED_TARGET xext)
endif()

# Adds one library per layer from the sources under TOP/src, each linking the one beneath it.
function(vantiko_add_layers top)
  set(below "")
  foreach(layer ${VANTIKO_LAYERS})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${top}/src/${layer}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/src/core/main\\.cpp$")
    list(FILTER sources EXCLUDE REGEX "${VANTIKO_OTHER_BACKEND}")
    add_library(vantiko_${layer} STATIC ${sources})
    target_include_directories(vantiko_${layer} PUBLIC ${top}/src ${CMAKE_BINARY_DIR}/generated)
    if(below)
      target_link_libraries(vantiko_${layer} PUBLIC ${below})
    endif()
    set(below vantiko_${layer})
  endforeach()
  if(EMSCRIPTEN)
    target_link_libraries(vantiko_platform PUBLIC m)
  else()
    target_link_libraries(vantiko_platform PUBLIC PkgConfig::SDL2 PkgConfig::X11 PkgConfig::XEXT PkgConfig::SNDFILE m)
  endif()
endfunction()
