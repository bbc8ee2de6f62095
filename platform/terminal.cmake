# The terminal backend (ncursesw; sixel graphics with libsixel).
pkg_check_modules(NCURSESW REQUIRED IMPORTED_TARGET ncursesw)
pkg_check_modules(SIXEL REQUIRED IMPORTED_TARGET libsixel)
target_sources(biteline_platform PRIVATE terminal_backend.cpp terminal_images.cpp terminal_input.cpp
  terminal_render.cpp terminal_signals.cpp)
biteline_link_archives(biteline_platform PRIVATE PkgConfig::NCURSESW ncursesw tinfo)
biteline_link_archives(biteline_platform PRIVATE PkgConfig::SIXEL sixel)
