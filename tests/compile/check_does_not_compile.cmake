# cmake -DBINARY_DIR=<build> -DTARGET=<target> -DEXPECTED=<regex> -P check_does_not_compile.cmake
# Builds a target that must not compile and passes when the compiler refuses
# it for the expected reason (not for any other failure).
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --target ${TARGET}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} compiled:\n${output}")
endif()
if(NOT output MATCHES "${EXPECTED}")
  message(FATAL_ERROR "${TARGET} failed, but not for ${EXPECTED}:\n${output}")
endif()
