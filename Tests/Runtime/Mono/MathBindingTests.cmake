# The math value types and Transform driven from script code: a program of
# its own, with the script assembly MathBindingTests.dll (the C# tables) beside
# the engine module. As in test_bindings, the object model's environment comes
# before the scripting one.
orvex_test(test_math_bindings
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BindingTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MathBindingTests.cpp
    ${PROJECT_SOURCE_DIR}/Tests/Support/ObjectModelTestEnvironment.cpp
    ${PROJECT_SOURCE_DIR}/Tests/Support/ScriptingTestEnvironment.cpp
  DEPS orvex_scripting)
file(GLOB ORVEX_MATH_BINDING_TEST_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/MathScripts/*.cs)
orvex_csharp_test_assembly(test_math_bindings
  NAME MathBindingTests
  SOURCES ${ORVEX_MATH_BINDING_TEST_SCRIPTS})
