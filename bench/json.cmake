# Benchmarks of the JSON writer: a month written whole, and its numbers' shortest forms by
# std::to_chars and by the writer's own formatting side by side.
biteline_benchmark(json_bench SOURCES json_bench.cpp LIBS biteline_cli)
