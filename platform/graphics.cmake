# The graphics library, its fonts, and the SDL2 window backend.

# The fonts are converted into the program at build time from Debian's hershey-fonts-data
# (stroked fonts) and console-setup-linux (bitmap fonts with the code page 437 repertoire).
set(BITELINE_HERSHEY_DIR /usr/share/hershey-fonts CACHE PATH "Directory of the Hershey .jhf fonts")
set(BITELINE_CONSOLEFONT_DIR /usr/share/consolefonts CACHE PATH "Directory of the PSF console fonts")
set(font_triplex ${BITELINE_HERSHEY_DIR}/rowmant.jhf)
set(font_sans_serif ${BITELINE_HERSHEY_DIR}/futural.jhf)
set(font_small ${BITELINE_HERSHEY_DIR}/rowmans.jhf)
# Searched in order for each character; the VGA fonts keep the look of the PC's own.
set(font_bitmap8 ${BITELINE_CONSOLEFONT_DIR}/Uni2-VGA8.psf.gz ${BITELINE_CONSOLEFONT_DIR}/FullGreek-VGA8.psf.gz)
set(font_console16 ${BITELINE_CONSOLEFONT_DIR}/FullGreek-VGA16.psf.gz ${BITELINE_CONSOLEFONT_DIR}/Lat15-VGA16.psf.gz)
foreach(font ${font_triplex} ${font_sans_serif} ${font_small} ${font_bitmap8} ${font_console16})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "Font ${font} not found: install the Debian packages hershey-fonts-data "
      "and console-setup-linux, or set BITELINE_HERSHEY_DIR / BITELINE_CONSOLEFONT_DIR")
  endif()
endforeach()

find_package(ZLIB REQUIRED)
add_executable(font_generator font_generator.cpp cp437.cpp)
target_include_directories(font_generator PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(font_generator PRIVATE ZLIB::ZLIB)
biteline_warnings(font_generator)

string(REPLACE ";" "," font_bitmap8_list "${font_bitmap8}")
string(REPLACE ";" "," font_console16_list "${font_console16}")
set(generated_fonts ${CMAKE_CURRENT_BINARY_DIR}/generated_fonts.cpp)
add_custom_command(
  OUTPUT ${generated_fonts}
  COMMAND font_generator ${generated_fonts} triplex=${font_triplex}
    sansSerif=${font_sans_serif} small=${font_small}
    bitmap8=${font_bitmap8_list} console16=${font_console16_list}
  DEPENDS font_generator ${font_triplex} ${font_sans_serif} ${font_small} ${font_bitmap8}
    ${font_console16}
  COMMENT "Converting the built-in fonts"
  VERBATIM)
target_sources(biteline_platform PRIVATE graphics.cpp ${generated_fonts})

if(BITELINE_WINDOW)
  pkg_check_modules(SDL2 IMPORTED_TARGET GLOBAL sdl2)
endif()
if(SDL2_FOUND)
  target_sources(biteline_platform PRIVATE window_backend.cpp window_frame.cpp)
  target_link_libraries(biteline_platform PUBLIC PkgConfig::SDL2)
else()
  target_sources(biteline_platform PRIVATE window_backend_unavailable.cpp window_frame.cpp)
endif()
