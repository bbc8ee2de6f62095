# Load on `biteline serve` over loopback: many connections requesting every endpoint of the real
# server, with the latencies' percentiles and the server's memory reported.
biteline_benchmark(serve_bench SOURCES serve_bench.cpp LIBS)
target_compile_definitions(serve_bench PRIVATE BITELINE_PROGRAM_PATH="$<TARGET_FILE:biteline>")
add_dependencies(serve_bench biteline)
