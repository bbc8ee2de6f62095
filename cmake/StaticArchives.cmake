# The libraries every run of the program loads (ncursesw and libsixel for the terminal, libpng
# and zlib for the pictures) are linked into it from their static archives where these are
# installed: the loader then neither maps nor binds them at start-up, which was a sixth of the
# work of `biteline day --json` (measured: 5.0 M instructions of 5.8 M without them) and 0.7 MB of
# the peak memory of `chart --png`. The sanitizer builds keep the shared libraries, as they keep
# the shared C++ runtime.
option(BITELINE_STATIC_LIBRARIES
  "Link ncursesw, libsixel, libpng and zlib from their static archives where installed" ON)

# biteline_link_archives(TARGET SCOPE SHARED NAME...): links TARGET with the archives libNAME.a
# where all of them are found, compiled as the imported target SHARED says; otherwise with SHARED
# itself. The archives' symbols stay inside the program (--exclude-libs): a module it loads that
# uses one of these libraries (cairo's libpng and zlib) binds to its own copy, not to the
# program's.
function(biteline_link_archives target scope shared)
  set(archives)
  if(BITELINE_STATIC_LIBRARIES AND NOT BITELINE_SANITIZE AND NOT BITELINE_TSAN)
    foreach(name ${ARGN})
      find_library(BITELINE_ARCHIVE_${name} NAMES lib${name}.a)
      if(NOT BITELINE_ARCHIVE_${name})
        set(archives)
        break()
      endif()
      list(APPEND archives ${BITELINE_ARCHIVE_${name}})
    endforeach()
  endif()
  if(NOT archives)
    target_link_libraries(${target} ${scope} ${shared})
    return()
  endif()
  get_target_property(includes ${shared} INTERFACE_INCLUDE_DIRECTORIES)
  get_target_property(options ${shared} INTERFACE_COMPILE_OPTIONS)
  get_target_property(definitions ${shared} INTERFACE_COMPILE_DEFINITIONS)
  if(includes)
    target_include_directories(${target} ${scope} ${includes})
  endif()
  if(options)
    target_compile_options(${target} ${scope} ${options})
  endif()
  if(definitions)
    target_compile_definitions(${target} ${scope} ${definitions})
  endif()
  list(TRANSFORM ARGN PREPEND lib OUTPUT_VARIABLE hidden)
  list(TRANSFORM hidden APPEND .a)
  list(JOIN hidden ":" hidden)
  set_property(GLOBAL APPEND PROPERTY BITELINE_LINKED_ARCHIVES ${archives})
  target_link_libraries(${target} ${scope} ${archives} m)
  target_link_options(${target} INTERFACE "LINKER:--exclude-libs=${hidden}")
endfunction()
