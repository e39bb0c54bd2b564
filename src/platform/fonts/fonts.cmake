# Generates the font tables of the program image (fontdata.cpp) from font8x8.txt and the Hershey font data
# that Debian's hershey-fonts-data installs, and adds them to the platform library.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(VANTIKO_HERSHEY_DIR /usr/share/hershey-fonts CACHE PATH "Directory of the Hershey .jhf font files")
set(vantiko_font_dir ${CMAKE_CURRENT_LIST_DIR})
set(vantiko_stroke_fonts
    triplexStrokes rowmant.jhf
    complexStrokes timesr.jhf
    smallStrokes rowmans.jhf)

set(vantiko_font_args)
set(vantiko_font_inputs ${vantiko_font_dir}/makefonts.py ${vantiko_font_dir}/font8x8.txt)
list(LENGTH vantiko_stroke_fonts vantiko_font_words)
math(EXPR vantiko_font_last "${vantiko_font_words} - 1")
foreach(i RANGE 0 ${vantiko_font_last} 2)
  math(EXPR j "${i} + 1")
  list(GET vantiko_stroke_fonts ${i} name)
  list(GET vantiko_stroke_fonts ${j} file)
  if(NOT EXISTS ${VANTIKO_HERSHEY_DIR}/${file})
    message(FATAL_ERROR "Hershey font ${VANTIKO_HERSHEY_DIR}/${file} not found: install hershey-fonts-data")
  endif()
  list(APPEND vantiko_font_args --stroke ${name} ${VANTIKO_HERSHEY_DIR}/${file})
  list(APPEND vantiko_font_inputs ${VANTIKO_HERSHEY_DIR}/${file})
endforeach()

set(vantiko_font_source ${CMAKE_BINARY_DIR}/generated/fontdata.cpp)
add_custom_command(
  OUTPUT ${vantiko_font_source}
  COMMAND ${Python3_EXECUTABLE} ${vantiko_font_dir}/makefonts.py --output ${vantiko_font_source}
          --bitmap ${vantiko_font_dir}/font8x8.txt ${vantiko_font_args}
  DEPENDS ${vantiko_font_inputs}
  COMMENT "Converting the instrument's fonts"
  VERBATIM)
target_sources(vantiko_platform PRIVATE ${vantiko_font_source})
