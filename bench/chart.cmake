# Benchmarks of the chart module.
biteline_benchmark(chart_bench SOURCES chart_bench.cpp LIBS biteline_chart)
