# Shared build settings: every target gets the same warnings; PELKO_WERROR
# makes them errors (a newer compiler's new warning must not stop a user's
# build, so only the project's own builds and CI turn it on).
add_library(pelko_warnings INTERFACE)
# A result the code must look at (a Status) left unused is an error in every
# build: a failure dropped without a word is a fault, not a style.
target_compile_options(pelko_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow
                                                -Werror=unused-result)
if(PELKO_WERROR)
  target_compile_options(pelko_warnings INTERFACE -Werror)
endif()

# pelko_library(NAME SOURCES <files> [DEPS <targets>])
# A static library of one subsystem folder; includes are written from src/ ("screen/screen.h").
function(pelko_library name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT L_SOURCES)
    message(FATAL_ERROR "pelko_library(${name}): no SOURCES")
  endif()
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE pelko_warnings)
endfunction()

# pelko_test(NAME SOURCES <files> [LIBS <targets>] [LABEL <label>])
# A GoogleTest binary whose cases CTest discovers one by one; for BUILD_TESTING only.
# Its cases carry one label (ctest -L): unit (the default: the libraries,
# no built program and no tmux), e2e (the built programs, in tmux or not),
# install (the installed tree and the package) or build (the build itself).
function(pelko_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_SOURCES)
    message(FATAL_ERROR "pelko_test(${name}): no SOURCES")
  endif()
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  if(NOT T_LABEL MATCHES "^(unit|e2e|install|build)$")
    message(FATAL_ERROR "pelko_test(${name}): LABEL is unit, e2e, install or build")
  endif()
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/utf8_locale.cc)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest GTest::gtest_main
                                        pelko_warnings)
  target_compile_definitions(${name} PRIVATE PELKO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             PELKO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # The programs remember recent picks under XDG_STATE_HOME: the tests' own
  # place in the build directory, never the user's home. A parameterized
  # case is named by its suite's name generator, never by its printed value
  # (which may hold addresses that change from run to run).
  gtest_discover_tests(
    ${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES TIMEOUT 120 LABELS ${T_LABEL}
               ENVIRONMENT "XDG_STATE_HOME=${PROJECT_BINARY_DIR}/test-state")
endfunction()

# pelko_program(NAME SOURCES <files> LIBS <targets>)
# A program built into the build directory's root, where the tests look for it.
function(pelko_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBS} pelko_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
endfunction()
