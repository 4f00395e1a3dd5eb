# The layering of src/, checked from the includes of every source file and
# the link line of every folder's library:
#   cmake [-DPELKO_ROOT=<tree>] -P cmake/CheckLayers.cmake
# Without PELKO_ROOT it checks the project's own tree, the one that holds
# this script (ctest runs that as Layers.SourceTreeKeepsItsLayers); with it,
# the tree given (the tests' small trees). Each breach is printed as
# FILE: RULE; any breach makes the run fail.
#
# Five rules:
#  1. A folder of src/ includes only itself and the folders it uses below:
#     the table below, which is the one statement of the layers. A folder
#     the table does not know is a breach until it is given its place.
#  2. A folder's library links what its row gives: the DEPS of its
#     pelko_library(pelko_FOLDER ...) name exactly the row's folders as
#     pelko_FOLDER (targets that are no folder, such as pelko_utf8proc,
#     aside). A folder without a CMakeLists.txt is not checked.
#  3. Only the programs' main.cc files reach terminal/: a folder's main.cc
#     may include terminal/ besides its row; no other file of src/ may.
#  4. Only terminal/ includes curses (in src/, tests/, bench/, fuzz/, tools/).
#  5. Only platform/ and terminal/ include POSIX headers. Tests (*_test.cc
#     and the folders' test fixtures) make their fixtures with them and are
#     exempt.
cmake_minimum_required(VERSION 3.22)

# The layers, from the bottom: FOLDER=the folders it may include.
set(pelko_layers
    "base="
    "platform=base"
    "screen=base"
    "terminal=screen platform base"
    "config=platform base"
    "phrases=config platform base"
    "sig=phrases config platform base"
    "chooser=config screen platform base"
    "editor=sig phrases config screen platform base"
    "app=editor chooser sig phrases config screen platform base"
    "setup=chooser config screen platform base"
    "import=phrases config platform base")

# Files let through rule 3 while their host calls move into platform/: none
# now. The list only shrinks; a file that no longer breaks the rule is named
# so that it can be taken off.
set(pelko_known_posix_users)

set(pelko_curses_headers "(n?curses|term|termcap|panel|form|menu|unctrl)\\.h|ncursesw?/.*")
set(pelko_posix_headers
    "(unistd|fcntl|dirent|poll|termios|pwd|grp|pthread|sched|spawn|dlfcn|glob|fnmatch|libgen|netdb|utime|wordexp|syslog|semaphore|strings)\\.h|(sys|arpa|netinet|net)/.*")
set(pelko_curses_folders terminal)
set(pelko_posix_folders platform terminal)
set(pelko_test_file "(_test\\.cc|_test_support\\.h|_test_fixture\\.h)$")

# The program's own folder of the host's terminal, which only main.cc files
# reach.
set(pelko_terminal_folder terminal)

# What is said of the project's own tree only, not of a test's small one.
set(own_tree OFF)
if(NOT DEFINED PELKO_ROOT)
  set(own_tree ON)
  get_filename_component(PELKO_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()
if(NOT IS_DIRECTORY "${PELKO_ROOT}/src")
  message(FATAL_ERROR "no src/ folder in ${PELKO_ROOT}")
endif()

set(known_folders "")
foreach(entry IN LISTS pelko_layers)
  string(REGEX MATCH "^([a-z_]+)=(.*)$" _ "${entry}")
  list(APPEND known_folders "${CMAKE_MATCH_1}")
  string(REPLACE " " ";" "uses_${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
endforeach()

set(breaches 0)
macro(breach file text)
  message("${file}: ${text}")
  math(EXPR breaches "${breaches} + 1")
endmacro()

file(GLOB folders RELATIVE "${PELKO_ROOT}/src" "${PELKO_ROOT}/src/*")
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY "${PELKO_ROOT}/src/${folder}" AND NOT folder IN_LIST known_folders)
    breach("src/${folder}" "a folder with no place in the layers")
  endif()
endforeach()

# Rule 2: the folders a library's DEPS name, against its row.
foreach(folder IN LISTS known_folders)
  set(lists_file "src/${folder}/CMakeLists.txt")
  if(NOT EXISTS "${PELKO_ROOT}/${lists_file}")
    continue()
  endif()
  file(READ "${PELKO_ROOT}/${lists_file}" lists_text)
  if(NOT lists_text MATCHES "pelko_library\\([ \t\n]*pelko_${folder}[ \t\n][^)]*\\)")
    breach("${lists_file}" "no pelko_library(pelko_${folder} ...) to check against its row")
    continue()
  endif()
  set(linked "")
  if(CMAKE_MATCH_0 MATCHES "[ \t\n]DEPS[ \t\n]+([^)]*)\\)")
    string(REGEX REPLACE "[ \t\n]+" ";" deps "${CMAKE_MATCH_1}")
    foreach(dep IN LISTS deps)
      if(dep MATCHES "^pelko_([a-z_]+)$" AND CMAKE_MATCH_1 IN_LIST known_folders)
        list(APPEND linked "${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endif()
  foreach(used IN LISTS uses_${folder})
    if(NOT used IN_LIST linked)
      breach("${lists_file}" "pelko_${folder} does not link pelko_${used}, which its row gives")
    endif()
  endforeach()
  foreach(used IN LISTS linked)
    if(NOT used IN_LIST uses_${folder})
      breach("${lists_file}" "pelko_${folder} links pelko_${used}, which its row does not give")
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE sources RELATIVE "${PELKO_ROOT}" "${PELKO_ROOT}/src/*.h" "${PELKO_ROOT}/src/*.cc"
     "${PELKO_ROOT}/tests/*.h" "${PELKO_ROOT}/tests/*.cc" "${PELKO_ROOT}/bench/*.h"
     "${PELKO_ROOT}/bench/*.cc" "${PELKO_ROOT}/fuzz/*.h" "${PELKO_ROOT}/fuzz/*.cc"
     "${PELKO_ROOT}/tools/*.h" "${PELKO_ROOT}/tools/*.cc")
list(SORT sources)
set(posix_users_seen "")
foreach(source IN LISTS sources)
  set(folder "")
  if(source MATCHES "^src/([^/]+)/")
    set(folder "${CMAKE_MATCH_1}")
  endif()
  file(STRINGS "${PELKO_ROOT}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    if(line MATCHES "include[ \t]*\"([a-z_]+)/")
      set(used "${CMAKE_MATCH_1}")
      if(folder AND used STREQUAL pelko_terminal_folder AND NOT folder STREQUAL used)
        if(NOT source MATCHES "/main\\.cc$")
          breach("${source}" "only a program's main.cc includes ${used}/")
        endif()
      elseif(folder AND used IN_LIST known_folders AND NOT used STREQUAL folder
             AND folder IN_LIST known_folders AND NOT used IN_LIST uses_${folder})
        breach("${source}" "${folder}/ includes ${used}/, which is not below it")
      endif()
    elseif(line MATCHES "include[ \t]*<([^>]+)>")
      set(header "${CMAKE_MATCH_1}")
      if(header MATCHES "^(${pelko_curses_headers})$" AND NOT folder IN_LIST pelko_curses_folders)
        breach("${source}" "<${header}>: only terminal/ uses curses")
      elseif(folder AND header MATCHES "^(${pelko_posix_headers})$"
             AND NOT folder IN_LIST pelko_posix_folders AND NOT source MATCHES "${pelko_test_file}")
        if(source IN_LIST pelko_known_posix_users)
          list(APPEND posix_users_seen "${source}")
        else()
          breach("${source}" "<${header}>: only platform/ and terminal/ use POSIX headers")
        endif()
      endif()
    endif()
  endforeach()
endforeach()

if(own_tree)
  foreach(source IN LISTS pelko_known_posix_users)
    if(NOT source IN_LIST posix_users_seen)
      message("note: ${source} no longer includes a POSIX header: take it off the list")
    endif()
  endforeach()
endif()

if(breaches GREATER 0)
  message(FATAL_ERROR "${breaches} breach(es) of the layers")
endif()
message("the layers hold")
