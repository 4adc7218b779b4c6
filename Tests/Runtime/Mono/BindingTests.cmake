# The internal-call binding tests: a program of their own, with the script
# assembly BindingTests.dll (the probe scripts) beside the engine module. As
# in test_scripting, the object model's environment comes before the
# scripting one.
orvex_test(test_bindings
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BindingTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BindingFrameTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InternalCallDeclarationTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ObjectBindingTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServiceBindingTests.cpp
    ${PROJECT_SOURCE_DIR}/Tests/Support/ObjectModelTestEnvironment.cpp
    ${PROJECT_SOURCE_DIR}/Tests/Support/ScriptingTestEnvironment.cpp
  DEPS orvex_scripting)
orvex_csharp_test_assembly(test_bindings
  NAME BindingTests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BindingScripts/BindingProbe.cs)
