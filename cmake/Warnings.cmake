# Every target of the project builds with these warnings (clang, for the fuzzing build, has no
# -Wshadow=local).
function(biteline_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
endfunction()
