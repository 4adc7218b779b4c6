#include "Tests/Runtime/GUI/Layout/GUILayoutTestSupport.h"

#include <map>

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GUI/InputEvent.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

// Text measuring lays the text out into a mesh.
static const bool s_MeshRegistered = AddObjectModelTestClass(&Mesh::RegisterClass);

std::string GUILayoutScriptTest::Probe(const char* className, const char* method, std::vector<void*> arguments)
{
    MonoObject* result = CallStatic(className, method, std::move(arguments));
    if (!result)
        return "null";
    if (mono_object_get_class(result) == mono_get_string_class())
        return MonoStringToCpp(reinterpret_cast<MonoString*>(result));
    MonoObject* inner = nullptr;
    MonoString* text = mono_object_to_string(result, &inner);
    return text ? MonoStringToCpp(text) : "?";
}

namespace
{
MonoObject* NewEngineObject(const char* className)
{
    MonoObject* object = mono_object_new(mono_domain_get(), GetMonoManager().GetEngineClass(className));
    mono_runtime_object_init(object);
    return object;
}

void SetField(MonoObject* object, const char* name, void* value)
{
    mono_field_set_value(object, mono_class_get_field_from_name(mono_object_get_class(object), name), value);
}

void CallManaged(MonoMethod* method, std::vector<void*> arguments)
{
    MonoObject* exception = nullptr;
    mono_runtime_invoke(method, nullptr, arguments.data(), &exception);
    EXPECT_EQ(exception, nullptr) << "the managed GUI frame threw";
}

// Per behaviour: its engine ID list and the managed list over it.
std::map<int, MonoObject*> s_ManagedLists;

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
    // Skins are script objects: the fallback skin needs its script asset.
    static MonoScript* s_SkinScript = CreateScriptForClass(GetMonoManager().GetEngineClass("GUISkin"));
    (void)s_SkinScript;
    s_ManagedLists.clear();
    SetGfxDevice(new NullGfxDevice());
    InitScreenManager(std::make_unique<PortraitScreen>());
}

void GUILayoutScriptTest::TearDown()
{
    s_ManagedLists.clear();
    for (uint32_t handle : m_Handles)
        mono_gchandle_free(handle);
    m_Handles.clear();
    m_Lists.clear();
    ReleaseScreenManager();
    BehaviourTest::TearDown();
}

void GUILayoutScriptTest::RunGUIPass(MonoBehaviour& behaviour, int type, Vector2f mouse)
{
    const int instanceID = behaviour.GetInstanceID();
    MonoObject*& list = s_ManagedLists[instanceID];
    if (!list)
    {
        m_Lists.push_back(std::make_unique<IDList>());
        list = NewEngineObject("IDList");
        void* address = m_Lists.back().get();
        SetField(list, "m_Ptr", &address);
        m_Handles.push_back(mono_gchandle_new(list, true));
    }
    MonoObject* event = NewEngineObject("Event");
    SetField(event, "m_Type", &type);
    SetField(event, "m_MousePosition", &mouse);
    const CommonScriptingClasses& common = GetMonoManager().GetCommonClasses();
    int skinMode = 0, layout = 1, windows = 0;
    int id = instanceID;
    CallManaged(common.setBeginGUIArguments, {event, &skinMode, &id, &layout, list});
    CallManaged(common.beginGUI, {});
    CallOn(behaviour, "OnGUI");
    CallManaged(common.endGUI, {&layout, &windows, list});
}

void GUILayoutScriptTest::RunGUIEvent(MonoBehaviour& behaviour, int type, Vector2f mouse)
{
    RunGUIPass(behaviour, InputEvent::kLayout, mouse);
    RunGUIPass(behaviour, type, mouse);
}
