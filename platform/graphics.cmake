# The graphics library, its fonts, and the SDL2 window backend.
if(BITELINE_WINDOW)
  pkg_check_modules(SDL2 IMPORTED_TARGET sdl2)
endif()
target_sources(biteline_platform PRIVATE window_backend_unavailable.cpp)
