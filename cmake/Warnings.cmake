# Every target of the project builds with these warnings (clang, for the fuzzing build, has no
# -Wshadow=local); with BITELINE_WERROR they are errors. GCC 12's optimiser reports overlapping
# copies in the concatenation of a string literal with a std::string that cannot happen (GCC bug
# 105651, mended in GCC 13); its -Wrestrict is left out there so that the Release build stays
# clean without bending every such concatenation.
function(biteline_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
  if(BITELINE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
