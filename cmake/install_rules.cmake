# The install rules every program and compressed document shares: functions that install a
# program (and note it for the package's stripping), a document gzipped as Debian ships it,
# and the files of the web page.
find_program(GZIP_EXECUTABLE gzip REQUIRED)

# Installs the program target into bin/ and adds it to the programs the package strips. A
# WebAssembly build installs no program: its programs run only under node with the build's
# own options, and what it installs is the web page.
function(orva_install_program target)
  if(EMSCRIPTEN)
    return()
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set_property(GLOBAL APPEND PROPERTY ORVA_PROGRAMS ${target})
endfunction()

# Installs file into destination compressed as Debian ships documents: gzip -9n stores
# no name and no time stamp, so the bytes depend on the contents alone. The compressed
# copy is made in the current build folder as part of the default build.
function(orva_install_gzipped file destination)
  get_filename_component(name ${file} NAME)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
                     COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${file} > ${compressed}
                     DEPENDS ${file} VERBATIM)
  string(MAKE_C_IDENTIFIER "gzip_${name}" target)
  add_custom_target(${target} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${destination})
endfunction()

# Installs the files of the web page, which runs setupfind in a browser, into one folder that
# can be opened from disk or served as it is.
function(orva_install_web_site)
  install(FILES ${ARGN} DESTINATION ${CMAKE_INSTALL_DATADIR}/orvatools/web)
endfunction()
