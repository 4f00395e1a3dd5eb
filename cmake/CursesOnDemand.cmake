# The programs load curses when they first open a terminal, not when they
# start: a signature command draws nothing, and mapping and binding ncursesw
# and tinfo took about a tenth of its run. The library to load is the one a
# program linked against CURSES_LIBRARIES needs, by its ELF name
# (PELKO_CURSES_SONAME, for example libncursesw.so.6); where that cannot be
# read (no objdump, not ELF) or PELKO_CURSES_LINKED is on, the programs link
# curses as usual.
option(PELKO_CURSES_LINKED "Link curses with the programs instead of loading it on first use" OFF)
set(PELKO_CURSES_SONAME "")
if(CMAKE_OBJDUMP AND NOT PELKO_CURSES_LINKED)
  set(probe_dir ${CMAKE_BINARY_DIR}/curses-probe)
  file(WRITE ${probe_dir}/probe.cc "#include <curses.h>\nint main() { return isendwin(); }\n")
  try_compile(curses_probe_linked ${probe_dir}/build SOURCES ${probe_dir}/probe.cc
              CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${CURSES_INCLUDE_DIRS}"
              LINK_LIBRARIES ${CURSES_LIBRARIES}
              COPY_FILE ${probe_dir}/probe)
  if(curses_probe_linked)
    execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${probe_dir}/probe
                    OUTPUT_VARIABLE probe_headers ERROR_QUIET)
    if(probe_headers MATCHES "NEEDED +(lib[^ \n]*curses[^ \n]*)")
      set(PELKO_CURSES_SONAME "${CMAKE_MATCH_1}")
    endif()
  endif()
endif()
if(PELKO_CURSES_SONAME)
  message(STATUS "curses: ${PELKO_CURSES_SONAME}, loaded when a terminal is first opened")
else()
  message(STATUS "curses: linked with the programs")
endif()
