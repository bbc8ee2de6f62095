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

# The window backend: a module of its own with SDL2, which the program loads only when it shows
# a window (platform/window_loader.cpp). The module uses the program's keyboard, mouse and
# screens, so every program linking the platform exports its symbols to it.
if(BITELINE_WINDOW)
  pkg_check_modules(SDL2 IMPORTED_TARGET GLOBAL sdl2)
endif()
target_sources(biteline_platform PRIVATE window_loader.cpp window_frame.cpp)
if(SDL2_FOUND)
  # The picture's composition and its font come along, private to the module (hidden), so that
  # a program need not link them itself; only the module's factory is visible.
  add_library(biteline_window MODULE window_backend.cpp window_frame.cpp ${generated_fonts})
  target_include_directories(biteline_window PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(biteline_window PRIVATE PkgConfig::SDL2)
  set_target_properties(biteline_window PROPERTIES PREFIX "" OUTPUT_NAME biteline-window
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  biteline_warnings(biteline_window)

  include(GNUInstallDirs)
  install(TARGETS biteline_window LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/biteline)
  file(RELATIVE_PATH installed_module ${CMAKE_INSTALL_FULL_BINDIR}
    ${CMAKE_INSTALL_FULL_LIBDIR}/biteline/biteline-window.so)
  set_property(SOURCE window_loader.cpp APPEND PROPERTY COMPILE_DEFINITIONS
    BITELINE_WINDOW_MODULE="biteline-window.so"
    BITELINE_WINDOW_MODULE_INSTALLED="${installed_module}"
    BITELINE_WINDOW_MODULE_BUILT="$<TARGET_FILE:biteline_window>")
  target_link_libraries(biteline_platform PUBLIC ${CMAKE_DL_LIBS})
  target_link_options(biteline_platform INTERFACE "LINKER:--export-dynamic")
  add_dependencies(biteline_platform biteline_window)
endif()
