# OnGUI scripts driven through the GUI event manager's queue: a program of
# its own, with the script assembly ScriptedGUITests.dll beside the engine
# module. Test files and probe scripts join by being in the folders.
file(GLOB ORVEX_SCRIPTED_GUI_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/ScriptedGUI/*.cpp)
orvex_test(test_scripted_gui
  SOURCES
    ${ORVEX_SCRIPTED_GUI_TEST_SOURCES}
    ${PROJECT_SOURCE_DIR}/Tests/Support/ObjectModelTestEnvironment.cpp
    ${PROJECT_SOURCE_DIR}/Tests/Support/ScriptingTestEnvironment.cpp
  DEPS orvex_scripting)
file(GLOB ORVEX_SCRIPTED_GUI_TEST_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/ScriptedGUI/Scripts/*.cs)
orvex_csharp_test_assembly(test_scripted_gui NAME ScriptedGUITests SOURCES ${ORVEX_SCRIPTED_GUI_TEST_SCRIPTS})
