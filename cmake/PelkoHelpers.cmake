# Shared build settings: every target gets the same warnings, treated as errors.
add_library(pelko_warnings INTERFACE)
target_compile_options(pelko_warnings INTERFACE -Wall -Wextra -Wpedantic -Werror)

# pelko_library(NAME SOURCES <files> [DEPS <targets>])
# A static library of one subsystem folder; includes are written from src/ ("screen/screen.h").
function(pelko_library name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT L_SOURCES)
    # A folder that has only headers so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${L_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE pelko_warnings)
endfunction()

# pelko_test(NAME SOURCES <files> [LIBS <targets>])
# A GoogleTest binary whose cases CTest discovers one by one.
function(pelko_test name)
  if(NOT PELKO_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest GTest::gtest_main
                                        pelko_warnings)
  target_compile_definitions(${name} PRIVATE PELKO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             PELKO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# pelko_folder(NAME [EXCLUDE <regex>] [DEPS <targets>] [TEST_LIBS <targets>])
# The library of one src/ folder: every .cc of the folder except tests
# (*_test.cc), main.cc and what EXCLUDE matches; its tests, when it has any,
# in one binary NAME_tests.
function(pelko_folder name)
  cmake_parse_arguments(F "" "EXCLUDE" "DEPS;TEST_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cc)
  list(FILTER sources EXCLUDE REGEX "(_test|/main)\\.cc$")
  if(F_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${F_EXCLUDE}")
  endif()
  pelko_library(pelko_${name} SOURCES ${sources} DEPS ${F_DEPS})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cc)
  if(F_EXCLUDE)
    list(FILTER tests EXCLUDE REGEX "${F_EXCLUDE}")
  endif()
  if(tests)
    pelko_test(${name}_tests SOURCES ${tests} LIBS pelko_${name} ${F_TEST_LIBS})
  endif()
endfunction()
