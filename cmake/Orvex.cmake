# Helpers that keep every target's set-up in one place.

# orvex_library(<name> SOURCES ... [DEPS ...])
# A static library rooted at the source tree, so headers are included by their
# path from the root ("Runtime/Allocator/MemoryManager.h").
function(orvex_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${ORVEX_UNITY_BUILD})
endfunction()

# orvex_test(<name> SOURCES ... [DEPS ...])
# One GoogleTest program, registered with ctest as one test.
function(orvex_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock orvex_test_main)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${ORVEX_UNITY_BUILD})
  add_test(NAME ${name} COMMAND ${name})
  if(ORVEX_SANITIZE)
    # Some tests ask for absurd sizes on purpose and expect a logged refusal.
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=allocator_may_return_null=1")
  endif()
endfunction()

# orvex_benchmark(<name> SOURCES ... [DEPS ...])
function(orvex_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  set_property(GLOBAL APPEND PROPERTY ORVEX_BENCHMARKS ${name})
endfunction()
