# The terminal backend (ncursesw; sixel graphics with libsixel).
target_sources(biteline_platform PRIVATE terminal_backend.cpp)
