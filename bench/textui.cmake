# Benchmarks of the textui module.
biteline_benchmark(textui_bench SOURCES textui_bench.cpp LIBS biteline_textui)
