# Script components, coroutines and the resources and preferences bindings:
# a program of its own (the real MonoBehaviour takes class 114, where the
# other scripting programs keep a stand-in), with the script assembly
# BehaviourTests.dll beside the engine module.
orvex_test(test_behaviours
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BehaviourTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MonoBehaviourTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CoroutineTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptServiceTests.cpp
    ${PROJECT_SOURCE_DIR}/Tests/Support/ObjectModelTestEnvironment.cpp
    ${PROJECT_SOURCE_DIR}/Tests/Support/ScriptingTestEnvironment.cpp
  DEPS orvex_scripting)
file(GLOB ORVEX_BEHAVIOUR_TEST_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/BehaviourScripts/*.cs)
orvex_csharp_test_assembly(test_behaviours NAME BehaviourTests SOURCES ${ORVEX_BEHAVIOUR_TEST_SCRIPTS})
