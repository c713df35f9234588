# Builds one target of the build tree and holds the outcome to what is expected:
#   cmake -DBUILD_DIR=<dir> -DTARGET=<target> -DEXPECT=success|failure [-DREASON=<regex>]
#         -P ExpectBuild.cmake
# A failure counts only when the build's output matches REASON, so a target that fails for
# some other reason (a typo, a missing file) does not pass as the failure looked for.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(EXPECT STREQUAL "success")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TARGET} should build and does not:\n${output}")
  endif()
elseif(EXPECT STREQUAL "failure")
  if(status EQUAL 0)
    message(FATAL_ERROR "${TARGET} should not build and does")
  endif()
  if(NOT output MATCHES "${REASON}")
    message(FATAL_ERROR "${TARGET} fails, but not with \"${REASON}\":\n${output}")
  endif()
else()
  message(FATAL_ERROR "EXPECT must be success or failure, not \"${EXPECT}\"")
endif()
