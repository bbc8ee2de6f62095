# Benchmarks of the print module.
biteline_benchmark(print_bench SOURCES print_bench.cpp LIBS biteline_print)
