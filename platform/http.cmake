# The HTTP server of `biteline serve`: a module of its own with libmicrohttpd, which the program
# loads only when it serves (platform/http_loader.cpp), so that no other command loads it.
pkg_check_modules(MICROHTTPD IMPORTED_TARGET GLOBAL libmicrohttpd)
target_sources(biteline_platform PRIVATE http_loader.cpp)
if(MICROHTTPD_FOUND)
  add_library(biteline_http MODULE http_module.cpp)
  target_include_directories(biteline_http PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(biteline_http PRIVATE PkgConfig::MICROHTTPD)
  set_target_properties(biteline_http PROPERTIES PREFIX "" OUTPUT_NAME biteline-http
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  biteline_warnings(biteline_http)

  include(GNUInstallDirs)
  install(TARGETS biteline_http LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/biteline)
  file(RELATIVE_PATH installed_http_module ${CMAKE_INSTALL_FULL_BINDIR}
    ${CMAKE_INSTALL_FULL_LIBDIR}/biteline/biteline-http.so)
  set_property(SOURCE http_loader.cpp APPEND PROPERTY COMPILE_DEFINITIONS
    BITELINE_HTTP_MODULE="biteline-http.so"
    BITELINE_HTTP_MODULE_INSTALLED="${installed_http_module}"
    BITELINE_HTTP_MODULE_BUILT="$<TARGET_FILE:biteline_http>")
  target_link_libraries(biteline_platform PUBLIC ${CMAKE_DL_LIBS})
  add_dependencies(biteline_platform biteline_http)
endif()
