# OnGUI scripts drawn with the built-in skin on OpenGL ES 1.1: the skin read
# back through the real reader, golden pictures of the controls, and drawing
# rules. A program of its own, because it registers the built-in resources
# for the whole process; it shares the scripted GUI tests' fixture and trace.
file(GLOB ORVEX_GUI_SKIN_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/GUISkin/*.cpp)
orvex_test(test_gui_skin
  SOURCES
    ${ORVEX_GUI_SKIN_TEST_SOURCES}
    ${CMAKE_CURRENT_LIST_DIR}/ScriptedGUI/ScriptedGUITestSupport.cpp
    ${PROJECT_SOURCE_DIR}/Tests/Support/ObjectModelTestEnvironment.cpp
    ${PROJECT_SOURCE_DIR}/Tests/Support/ScriptingTestEnvironment.cpp
  DEPS orvex_scripting orvex_builtinresources orvex_gfxdevice_gles orvex_test_gl orvex_test_png)
target_compile_definitions(test_gui_skin PRIVATE ORVEX_GUI_GOLDEN_FOLDER="${CMAKE_CURRENT_LIST_DIR}/GUISkin/Golden")
file(GLOB ORVEX_GUI_SKIN_TEST_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/GUISkin/Scripts/*.cs)
orvex_csharp_test_assembly(test_gui_skin NAME GUISkinTests
  SOURCES ${ORVEX_GUI_SKIN_TEST_SCRIPTS} ${CMAKE_CURRENT_LIST_DIR}/ScriptedGUI/Scripts/GUITrace.cs)
