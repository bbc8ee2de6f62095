# Benchmarks of the print module; the whole printouts print a chart picture of the chart tests.
biteline_benchmark(print_bench SOURCES print_bench.cpp LIBS biteline_print)
target_compile_definitions(print_bench PRIVATE
  BITELINE_CHART_PICTURE="${PROJECT_SOURCE_DIR}/tests/chart/golden/boston_vga.png")
