# The terminal backend (ncursesw; sixel graphics with libsixel).
target_sources(biteline_platform PRIVATE terminal_backend.cpp terminal_images.cpp terminal_input.cpp
  terminal_render.cpp terminal_signals.cpp)
target_link_libraries(biteline_platform PRIVATE biteline::terminal biteline::sixel)
