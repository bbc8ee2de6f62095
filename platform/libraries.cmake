# The libraries under the platform layer: PNG (libpng, zlib), the terminal (ncursesw, libsixel).
# Outside sanitizer builds they are linked from their archives, so that the loader neither maps
# nor binds them when a command starts: loading the four shared objects cost 0.8 M instructions
# of every command, whichever of them it used. Sanitizer builds keep the shared forms their
# interceptors expect. Each library is an interface target: biteline::png, biteline::terminal,
# biteline::sixel.
if(BITELINE_SANITIZE OR BITELINE_TSAN)
  set(static_default OFF)
else()
  set(static_default ON)
endif()
option(BITELINE_STATIC_LIBRARIES "Link libpng, zlib, ncursesw and libsixel from their archives"
  ${static_default})

pkg_check_modules(NCURSESW REQUIRED IMPORTED_TARGET ncursesw)
pkg_check_modules(SIXEL REQUIRED IMPORTED_TARGET libsixel)
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)

add_library(biteline_png_libs INTERFACE)
add_library(biteline_terminal_libs INTERFACE)
add_library(biteline_sixel_libs INTERFACE)
add_library(biteline::png ALIAS biteline_png_libs)
add_library(biteline::terminal ALIAS biteline_terminal_libs)
add_library(biteline::sixel ALIAS biteline_sixel_libs)

if(BITELINE_STATIC_LIBRARIES)
  # An archive by name; its symbols stay out of the program's exported table (the modules it
  # loads bring their own shared copies).
  function(biteline_archive var name)
    find_library(${var} NAMES lib${name}.a REQUIRED NO_CACHE)
    set(${var} ${${var}} PARENT_SCOPE)
  endfunction()
  biteline_archive(png_archive png16)
  biteline_archive(z_archive z)
  biteline_archive(ncursesw_archive ncursesw)
  biteline_archive(tinfo_archive tinfo)
  biteline_archive(sixel_archive sixel)
  target_link_libraries(biteline_png_libs INTERFACE ${png_archive} ${z_archive} m)
  target_link_libraries(biteline_sixel_libs INTERFACE ${sixel_archive} biteline_png_libs
    ${CMAKE_DL_LIBS} m)
  target_link_libraries(biteline_terminal_libs INTERFACE ${ncursesw_archive} ${tinfo_archive})
  target_include_directories(biteline_png_libs INTERFACE ${PNG_INCLUDE_DIRS})
  target_include_directories(biteline_sixel_libs INTERFACE ${SIXEL_INCLUDE_DIRS})
  target_include_directories(biteline_terminal_libs INTERFACE ${NCURSESW_INCLUDE_DIRS})
  target_compile_options(biteline_terminal_libs INTERFACE ${NCURSESW_CFLAGS_OTHER})
  target_link_options(biteline_png_libs INTERFACE
    "LINKER:--exclude-libs,libpng16.a:libz.a:libncursesw.a:libtinfo.a:libsixel.a")
else()
  target_link_libraries(biteline_png_libs INTERFACE PNG::PNG)
  target_link_libraries(biteline_sixel_libs INTERFACE PkgConfig::SIXEL)
  target_link_libraries(biteline_terminal_libs INTERFACE PkgConfig::NCURSESW)
endif()
