# Benchmarks of the graphics library and of the window backend's present().
biteline_benchmark(graphics_bench SOURCES graphics_bench.cpp LIBS biteline_platform)
target_compile_definitions(graphics_bench PRIVATE
  BITELINE_CHART_GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/chart/golden")
if(TARGET PkgConfig::SDL2)
  biteline_benchmark(window_bench SOURCES window_bench.cpp LIBS biteline_platform PkgConfig::SDL2)
endif()
