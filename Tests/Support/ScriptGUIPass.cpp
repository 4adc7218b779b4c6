/*
 * Drives a component's OnGUI through Mono, framed by the managed GUI's begin and end methods.
 * Begin finds or makes the component's ID list, builds a new Event and hands both over; End closes
 * the pass with the same list. The lists live as long as the pass object, so a component meets its
 * own list again on the next pass.
 */
#include "Tests/Support/ScriptGUIPass.h"

#include <gtest/gtest.h>

#include "Runtime/GUI/InputEvent.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
MonoObject* NewEngineObject(const char* className)
{
    MonoObject* object = mono_object_new(mono_domain_get(), GetMonoManager().GetEngineClass(className));
    mono_runtime_object_init(object);
    return object;
}

// The value is the address of the new contents, so a pointer field such as m_Ptr takes the address
// of a pointer variable.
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

void CallOnGUI(MonoBehaviour& behaviour)
{
    MonoObject* instance = behaviour.GetInstance();
    ASSERT_NE(instance, nullptr) << "the component has no instance";
    MonoMethod* method = nullptr;
    // Climbing the base classes finds an inherited OnGUI, and stopping at the first hit lets the
    // most derived one win.
    for (MonoClass* klass = mono_object_get_class(instance); klass && !method; klass = mono_class_get_parent(klass))
        method = mono_class_get_method_from_name(klass, "OnGUI", 0);
    ASSERT_NE(method, nullptr) << "the component has no OnGUI";
    MonoObject* exception = nullptr;
    mono_runtime_invoke(method, instance, nullptr, &exception);
    EXPECT_EQ(exception, nullptr) << "OnGUI threw: " << DescribeScriptException(exception);
}
} // namespace

ScriptGUIPass::ScriptGUIPass()
{
    // Skins are script objects: the fallback skin needs its script asset.
    static MonoScript* s_SkinScript = CreateScriptForClass(GetMonoManager().GetEngineClass("GUISkin"));
    (void)s_SkinScript;
}

ScriptGUIPass::~ScriptGUIPass()
{
    for (uint32_t handle : m_Handles)
        mono_gchandle_free(handle);
}

void ScriptGUIPass::Begin(MonoBehaviour& behaviour, int type, Vector2f mouse)
{
    const int instanceID = behaviour.GetInstanceID();
    MonoObject*& list = m_ManagedLists[instanceID];
    if (!list)
    {
        // The managed list keeps this raw address, so the IDList sits on the heap, where growth of
        // m_Lists cannot move it.
        m_Lists.push_back(std::make_unique<IDList>());
        list = NewEngineObject("IDList");
        void* address = m_Lists.back().get();
        SetField(list, "m_Ptr", &address);
        // The garbage collector does not look into m_ManagedLists; the pinned handle keeps the
        // object alive and in place.
        m_Handles.push_back(mono_gchandle_new(list, true));
    }
    MonoObject* event = NewEngineObject("Event");
    SetField(event, "m_Type", &type);
    SetField(event, "m_MousePosition", &mouse);
    const CommonScriptingClasses& common = GetMonoManager().GetCommonClasses();
    int skinMode = 0, layout = 1;
    int id = instanceID;
    CallManaged(common.setBeginGUIArguments, {event, &skinMode, &id, &layout, list});
    CallManaged(common.beginGUI, {});
}

// Begin must have run for this component, since its list is looked up here, not made.
void ScriptGUIPass::End(MonoBehaviour& behaviour)
{
    const CommonScriptingClasses& common = GetMonoManager().GetCommonClasses();
    int layout = 1, windows = 0;
    CallManaged(common.endGUI, {&layout, &windows, m_ManagedLists[behaviour.GetInstanceID()]});
}

void ScriptGUIPass::Run(MonoBehaviour& behaviour, int type, Vector2f mouse)
{
    Begin(behaviour, type, mouse);
    CallOnGUI(behaviour);
    End(behaviour);
}

void ScriptGUIPass::RunEvent(MonoBehaviour& behaviour, int type, Vector2f mouse)
{
    Run(behaviour, InputEvent::kLayout, mouse);
    Run(behaviour, type, mouse);
}
