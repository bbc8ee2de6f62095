# Benchmarks of the clock: the local times of a chart's columns, one conversion each or by the
# clock cursor.
biteline_benchmark(clock_bench SOURCES clock_bench.cpp LIBS biteline_chart biteline_platform)
