# Compiles one source that includes one header, with the include path of one library, and
# holds the outcome to what is expected:
#   cmake -DCOMPILER=<c++> -DFLAGS=<response file> -DSOURCE=<file> -DHEADER=<header>
#         -DEXPECT=success|missing -P ExpectCompile.cmake
# "missing" counts only when the compiler says that HEADER itself is not found: a source
# that fails for any other reason (the header is found but breaks, or includes something
# the library may not see) is a failure of the test, not the refusal looked for.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only -fPIC @${FLAGS} ${SOURCE}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(EXPECT STREQUAL "success")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${HEADER} should compile with this include path and does not:\n${output}")
  endif()
elseif(EXPECT STREQUAL "missing")
  if(status EQUAL 0)
    message(FATAL_ERROR "${HEADER} should not be found on this include path, and is")
  endif()
  string(REGEX REPLACE "([][.+*?^$()|\\\\])" "\\\\\\1" pattern "${HEADER}")
  # GCC: "fatal error: a/b.h: No such file or directory"; clang: "fatal error: 'a/b.h' file not found".
  if(NOT output MATCHES "fatal error: (${pattern}: No such file or directory|'${pattern}' file not found)")
    message(FATAL_ERROR "${HEADER} fails to compile, but not because it is not found:\n${output}")
  endif()
else()
  message(FATAL_ERROR "EXPECT must be success or missing, not \"${EXPECT}\"")
endif()
