/*
 * Runs OnGUI passes for script components, each framed by managed begin and end calls. Run looks
 * up the component's ManagedList by instance ID, making it on first use, and passes the same
 * managed list to both calls. RunEvent puts a layout pass in front, and Clear, which the
 * destructor also calls, lets go of the lists.
 */
#include "Tests/Support/ScriptedGUIPass.h"

#include <gtest/gtest.h>

#include "Runtime/GUI/InputEvent.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"

// Ties the native list to the managed object holding its address. It must stay where it is, which
// m_Lists ensures by storing pointers.
struct ScriptedGUIPasses::ManagedList
{
    int instanceID = 0;
    IDList native;
    MonoObject* managed = nullptr;
    uint32_t handle = 0;
};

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

void CallOnGUI(MonoBehaviour& behaviour)
{
    MonoObject* instance = behaviour.GetInstance();
    MonoMethod* method = instance ? mono_class_get_method_from_name(mono_object_get_class(instance), "OnGUI", 0)
                                  : nullptr;
    // A failed assertion leaves only this function, so Run still makes the endGUI call that closes
    // the frame.
    ASSERT_NE(method, nullptr) << "the behaviour has no OnGUI";
    MonoObject* exception = nullptr;
    mono_runtime_invoke(method, instance, nullptr, &exception);
    EXPECT_EQ(exception, nullptr) << "OnGUI threw";
}
} // namespace

// Defined here because the header only declares ManagedList, and destroying the vector's elements
// needs the full type.
ScriptedGUIPasses::ScriptedGUIPasses() = default;

ScriptedGUIPasses::~ScriptedGUIPasses()
{
    Clear();
}

void ScriptedGUIPasses::Run(MonoBehaviour& behaviour, int type, Vector2f mouse)
{
    const int instanceID = behaviour.GetInstanceID();
    ManagedList* list = nullptr;
    for (const auto& candidate : m_Lists)
        if (candidate->instanceID == instanceID)
            list = candidate.get();
    if (!list)
    {
        m_Lists.push_back(std::make_unique<ManagedList>());
        list = m_Lists.back().get();
        list->instanceID = instanceID;
        list->managed = NewEngineObject("IDList");
        void* address = &list->native;
        SetField(list->managed, "m_Ptr", &address);
        // m_Lists is out of the collector's sight, so this pinned handle keeps the managed object
        // alive until Clear.
        list->handle = mono_gchandle_new(list->managed, true);
    }
    MonoObject* event = NewEngineObject("Event");
    SetField(event, "m_Type", &type);
    SetField(event, "m_MousePosition", &mouse);
    const CommonScriptingClasses& common = GetMonoManager().GetCommonClasses();
    int skinMode = 0, layout = 1, windows = 0;
    int id = instanceID;
    CallManaged(common.setBeginGUIArguments, {event, &skinMode, &id, &layout, list->managed});
    CallManaged(common.beginGUI, {});
    CallOnGUI(behaviour);
    CallManaged(common.endGUI, {&layout, &windows, list->managed});
}

void ScriptedGUIPasses::RunEvent(MonoBehaviour& behaviour, int type, Vector2f mouse)
{
    Run(behaviour, InputEvent::kLayout, mouse);
    Run(behaviour, type, mouse);
}

void ScriptedGUIPasses::Clear()
{
    // The handles go first, as their numbers are stored in the structs that clear() destroys. A
    // later Run starts with a new list.
    for (const auto& list : m_Lists)
        mono_gchandle_free(list->handle);
    m_Lists.clear();
}
