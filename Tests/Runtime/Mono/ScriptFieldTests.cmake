# The script-field serialization tests: a program of their own, with the
# script assembly ScriptFieldTests.dll (FieldScripts) beside the engine
# module. The object model's environment comes before the scripting one.
orvex_test(test_script_fields
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ScriptFieldTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptLevelTests.cpp
    ${PROJECT_SOURCE_DIR}/Tests/Support/ObjectModelTestEnvironment.cpp
    ${PROJECT_SOURCE_DIR}/Tests/Support/ScriptingTestEnvironment.cpp
  DEPS orvex_scripting orvex_datafolderwriter)
file(GLOB ORVEX_SCRIPT_FIELD_TEST_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/FieldScripts/*.cs)
orvex_csharp_test_assembly(test_script_fields NAME ScriptFieldTests SOURCES ${ORVEX_SCRIPT_FIELD_TEST_SCRIPTS})
