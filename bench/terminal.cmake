# Benchmarks of the terminal backend, through a pseudo-terminal: the bytes one highlight move
# writes and the time from start to the first screen, for the demo program and the program itself.
if(NOT TARGET terminal_demo)
  add_executable(terminal_demo ${PROJECT_SOURCE_DIR}/tests/platform/terminal_demo.cpp)
  target_link_libraries(terminal_demo PRIVATE biteline_platform)
  target_include_directories(terminal_demo PRIVATE ${PROJECT_SOURCE_DIR})
  biteline_warnings(terminal_demo)
endif()
biteline_benchmark(terminal_bench
  SOURCES terminal_bench.cpp ${PROJECT_SOURCE_DIR}/tests/platform/pty_session.cpp
  LIBS biteline_platform util)
target_compile_definitions(terminal_bench PRIVATE
  TERMINAL_DEMO_PATH="$<TARGET_FILE:terminal_demo>"
  BITELINE_PROGRAM_PATH="$<TARGET_FILE:biteline>")
add_dependencies(terminal_bench terminal_demo biteline)
