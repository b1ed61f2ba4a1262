# corvane_gzip(SOURCE VAR): compresses SOURCE (relative to the source tree)
# into the build tree with gzip -9n, as Debian wants manual pages and
# changelogs: best compression, no name or time stamp, so that the result
# is the same on every build. VAR receives the path of the .gz file.
find_program(GZIP_PROGRAM gzip REQUIRED)

function(corvane_gzip source var)
  get_filename_component(name ${source} NAME)
  set(copy ${CMAKE_BINARY_DIR}/compressed/${name})
  add_custom_command(
    OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/compressed
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/${source} ${copy}
    COMMAND ${GZIP_PROGRAM} -9nf ${copy}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source}
    VERBATIM)
  set(${var} ${copy}.gz PARENT_SCOPE)
endfunction()
