# Every target of the project builds with these warnings (clang, for the fuzzing build, has no
# -Wshadow=local); with BITELINE_WERROR they are errors.
function(biteline_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
  if(BITELINE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
