# Benchmarks of the command line: a month of day outlooks computed in the program, and whole runs
# of the program for a chart picture, a day and a month.
biteline_benchmark(cli_bench SOURCES cli_bench.cpp LIBS biteline_cli)
target_compile_definitions(cli_bench PRIVATE BITELINE_PROGRAM_PATH="$<TARGET_FILE:biteline>")
add_dependencies(cli_bench biteline)
