# Benchmarks of the astro module.
biteline_benchmark(astro_bench SOURCES astro_bench.cpp LIBS biteline_astro)
