# Fails when a log of the test run holds one of the tests' secrets: the
# texts that test headers declare as `constexpr const char* kTest...Secret...
# = "..."`. Run by ctest after the programs that use them (the fixture
# "test_secrets"), over ctest's own logs and the logs the programs and the
# player leave in the build folder. It names the log, never the secret.
#   cmake -DSOURCE_DIR=<tree> -DBINARY_DIR=<build> -P ScanLogsForSecrets.cmake
file(GLOB_RECURSE headers ${SOURCE_DIR}/Tests/*.h)
set(secrets)
foreach(header IN LISTS headers)
  file(STRINGS ${header} lines REGEX "constexpr const char\\* kTest[A-Za-z]*Secret[A-Za-z]* = \"[^\"]+\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ".* = \"([^\"]+)\".*" "\\1" secret "${line}")
    list(APPEND secrets "${secret}")
  endforeach()
endforeach()
list(LENGTH secrets secretCount)
if(secretCount EQUAL 0)
  message(FATAL_ERROR "no test secret was found in the test headers: the scan would prove nothing")
endif()
file(GLOB logs ${BINARY_DIR}/Testing/Temporary/*.log ${BINARY_DIR}/*.log)
list(LENGTH logs logCount)
foreach(log IN LISTS logs)
  file(READ ${log} text)
  foreach(secret IN LISTS secrets)
    string(FIND "${text}" "${secret}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${log} holds one of the tests' secrets")
    endif()
  endforeach()
endforeach()
message(STATUS "${logCount} logs hold none of the ${secretCount} test secrets")
