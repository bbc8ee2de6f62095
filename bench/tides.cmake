# Benchmarks of the tides module.
biteline_benchmark(tides_bench SOURCES tides_bench.cpp LIBS biteline_tides)
