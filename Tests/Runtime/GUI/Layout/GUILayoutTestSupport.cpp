/*
 * Runs layout and text editing tests on a graphics device without hardware and a fixed 320 by 480
 * screen, so results do not depend on the machine. The base fixture is set up first and torn down
 * last, which keeps the screen manager within its lifetime.
 */
#include "Tests/Runtime/GUI/Layout/GUILayoutTestSupport.h"


#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GUI/InputEvent.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

// Text measuring lays the text out into a mesh.
static const bool s_MeshRegistered = AddObjectModelTestClass(&Mesh::RegisterClass);

std::string GUILayoutScriptTest::Probe(const char* className, const char* method, std::vector<void*> arguments)
{
    MonoObject* result = CallStatic(className, method, std::move(arguments));
    if (!result)
        return "null";
    // Strings are returned directly; other results, such as boxed numbers and bools, go through
    // their managed ToString below.
    if (mono_object_get_class(result) == mono_get_string_class())
        return MonoStringToCpp(reinterpret_cast<MonoString*>(result));
    // Receives an exception thrown by ToString, so it does not propagate from here; without a text
    // the answer is "?".
    MonoObject* inner = nullptr;
    MonoString* text = mono_object_to_string(result, &inner);
    return text ? MonoStringToCpp(text) : "?";
}

namespace
{
// The phone's portrait screen in pixels.
class PortraitScreen : public ScreenManager
{
public:
    PortraitScreen() { SetCurrentResolutionFields(320, 480); }
};
} // namespace

void GUILayoutScriptTest::SetUp()
{
    BehaviourTest::SetUp();
    m_Pass = std::make_unique<ScriptGUIPass>();
    SetGfxDevice(new NullGfxDevice());
    InitScreenManager(std::make_unique<PortraitScreen>());
}

void GUILayoutScriptTest::TearDown()
{
    m_Pass.reset();
    ReleaseScreenManager();
    BehaviourTest::TearDown();
}

void GUILayoutScriptTest::RunGUIPass(MonoBehaviour& behaviour, int type, Vector2f mouse)
{
    m_Pass->Run(behaviour, type, mouse);
}

void GUILayoutScriptTest::RunGUIEvent(MonoBehaviour& behaviour, int type, Vector2f mouse)
{
    m_Pass->RunEvent(behaviour, type, mouse);
}
