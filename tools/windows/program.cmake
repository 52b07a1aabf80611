# ledge_windows_program(TARGET DESCRIPTION): in the Windows build, TARGET's
# icon (LEDGE_ICON, the .ico ledge-art draws), its manifest and its version
# information, compiled with windres; elsewhere nothing.
#
# The manifest asks for the common controls of the system's own look, runs
# the program as the user who starts it, names the systems it was made for,
# and sets the ANSI code page to UTF-8 where the system can (Windows 10 1903
# and later): the programs call the UTF-16 functions for every path and
# text all the same, so older systems see the same names.
function(ledge_windows_program target description)
  if(NOT WIN32)
    return()
  endif()
  if(NOT LEDGE_ICON)
    message(FATAL_ERROR "LEDGE_ICON: no icon for the Windows programs (tools/windows/build.sh draws it)")
  endif()
  set(LEDGE_PROGRAM ${target})
  set(LEDGE_PROGRAM_DESCRIPTION ${description})
  set(LEDGE_PROGRAM_MANIFEST ${CMAKE_BINARY_DIR}/resources/${target}.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/tools/windows/program.manifest.in ${LEDGE_PROGRAM_MANIFEST} @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/tools/windows/program.rc.in ${CMAKE_BINARY_DIR}/resources/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/resources/${target}.rc)
  set_property(SOURCE ${CMAKE_BINARY_DIR}/resources/${target}.rc APPEND PROPERTY OBJECT_DEPENDS
               ${LEDGE_ICON} ${LEDGE_PROGRAM_MANIFEST})
endfunction()
