# Benchmarks of the graphics library, of the window backend's present() and of the window's quit.
biteline_benchmark(graphics_bench SOURCES graphics_bench.cpp LIBS biteline_platform)
target_compile_definitions(graphics_bench PRIVATE
  BITELINE_CHART_GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/chart/golden")
if(TARGET PkgConfig::SDL2)
  biteline_benchmark(window_bench SOURCES window_bench.cpp LIBS biteline_platform PkgConfig::SDL2)
  # The program's end after Quit in its window, on Xvfb.
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
  biteline_benchmark(window_quit_bench SOURCES window_quit_bench.cpp LIBS biteline_platform PkgConfig::X11)
  target_compile_definitions(window_quit_bench PRIVATE BITELINE_PROGRAM_PATH="$<TARGET_FILE:biteline>")
  add_dependencies(window_quit_bench biteline)
endif()
