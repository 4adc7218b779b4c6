// Engine objects and their managed counterparts: the field layout of
// OrvexEngine.Object, binding and releasing, and the conversions both ways.

#include <cstring>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ManagedBindings.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The fields of OrvexEngine.Object, by name: the instance ID (32-bit) and the
// engine pointer (pointer-sized). Offsets depend on the runtime's object
// header and the pointer size, so they are read from the class, never assumed.
constexpr const char* kInstanceIDFieldName = "instanceID";
constexpr const char* kEnginePtrFieldName = "enginePtr";

ScriptingObjectLayout s_ScriptingObjectLayout;

void PublishScriptingObjectLayout(const ScriptingObjectLayout& layout)
{
    s_ScriptingObjectLayout = layout;
    g_ScriptingObjectEnginePtrOffset = layout.IsValid() ? layout.cachedPtrOffset : -1;
}

int FieldOffset(MonoClass* klass, const char* name, int expectedKind)
{
    MonoClassField* field = mono_class_get_field_from_name(klass, name);
    if (!field || (mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) ||
        mono_type_get_type(mono_field_get_type(field)) != expectedKind)
    {
        ErrorString(FormatString("OrvexEngine.Object needs the instance field '%s' of type %s", name,
                                 expectedKind == MONO_TYPE_I4 ? "int" : "IntPtr"));
        return -1;
    }
    return static_cast<int>(mono_field_get_offset(field));
}

void WriteInstanceID(MonoObject* object, int instanceID)
{
    std::memcpy(reinterpret_cast<char*>(object) + s_ScriptingObjectLayout.instanceIDOffset, &instanceID,
                sizeof(instanceID));
}

void WriteCachedPtr(MonoObject* object, Object* pointer)
{
    std::memcpy(reinterpret_cast<char*>(object) + s_ScriptingObjectLayout.cachedPtrOffset, &pointer,
                sizeof(pointer));
}

// A destroyed engine object lets go of its wrapper.
class ScriptingObjectBindings final : public ManagedBindings
{
public:
    void ReleaseBinding(Object& object) override { SetCachedScriptingObject(object, nullptr); }
};

ScriptingObjectBindings s_ManagedBindings;
} // namespace

int g_ScriptingObjectEnginePtrOffset = -1;

const ScriptingObjectLayout& GetScriptingObjectLayout()
{
    return s_ScriptingObjectLayout;
}

bool RebuildScriptingObjectLayout(MonoClass* engineObjectClass)
{
    PublishScriptingObjectLayout(ScriptingObjectLayout());
    if (!engineObjectClass)
        return false;
    ScriptingObjectLayout layout;
    layout.instanceIDOffset = FieldOffset(engineObjectClass, kInstanceIDFieldName, MONO_TYPE_I4);
    layout.cachedPtrOffset = FieldOffset(engineObjectClass, kEnginePtrFieldName, MONO_TYPE_I);
    if (!layout.IsValid())
        return false;
    PublishScriptingObjectLayout(layout);
    // From now on a destroyed engine object lets go of its wrapper.
    InstallService<ManagedBindings>(&s_ManagedBindings);
    return true;
}

int GetInstanceIDOfScriptingObject(MonoObject* object)
{
    if (!object || !s_ScriptingObjectLayout.IsValid())
        return 0;
    int instanceID = 0;
    std::memcpy(&instanceID, reinterpret_cast<char*>(object) + s_ScriptingObjectLayout.instanceIDOffset,
                sizeof(instanceID));
    return instanceID;
}

Object* GetCachedPtrOfScriptingObject(MonoObject* object)
{
    if (!object || !s_ScriptingObjectLayout.IsValid())
        return nullptr;
    Object* pointer = nullptr;
    std::memcpy(&pointer, reinterpret_cast<char*>(object) + s_ScriptingObjectLayout.cachedPtrOffset,
                sizeof(pointer));
    return pointer;
}

// The managed link ---------------------------------------------------------------

MonoObject* GetCachedScriptingObject(const Object& object)
{
    return static_cast<MonoObject*>(object.GetManagedObject());
}

void SetCachedScriptingObject(Object& object, MonoObject* managedObject)
{
    MonoObject* bound = GetCachedScriptingObject(object);
    if (managedObject && managedObject == bound)
        return;
    if (bound && s_ScriptingObjectLayout.IsValid())
        WriteCachedPtr(bound, nullptr);
    if (object.GetManagedHandle())
        mono_gchandle_free(object.GetManagedHandle());
    object.SetManagedBinding(0, nullptr);
    if (managedObject)
        object.SetManagedBinding(mono_gchandle_new(managedObject, true), managedObject);
}

void BindManagedObject(Object& object, MonoObject* managedObject)
{
    SetCachedScriptingObject(object, managedObject);
}

void MakeManagedHandleWeak(Object& object)
{
    const uint32_t handle = object.GetManagedHandle();
    if (!handle)
        return;
    MonoObject* target = mono_gchandle_get_target(handle);
    const uint32_t weakHandle = target ? mono_gchandle_new_weakref(target, true) : 0;
    SetCachedScriptingObject(object, nullptr);
    object.SetManagedBinding(weakHandle, nullptr);
}

bool MakeManagedHandleStrong(Object& object)
{
    const uint32_t handle = object.GetManagedHandle();
    if (!handle)
        return false;
    MonoObject* target = mono_gchandle_get_target(handle);
    mono_gchandle_free(handle);
    object.SetManagedBinding(0, nullptr);
    if (target)
    {
        BindManagedObject(object, target);
        // The weak handle cleared the wrapper's engine pointer.
        if (s_ScriptingObjectLayout.IsValid())
            WriteCachedPtr(target, &object);
    }
    return target != nullptr;
}

// Conversions ----------------------------------------------------------------------

MonoObject* BindScriptingObject(MonoObject* managedObject, Object* object)
{
    if (!managedObject || !object || !s_ScriptingObjectLayout.IsValid())
        return nullptr;
    LockObjectRegistry();
    MonoObject* bound = GetCachedScriptingObject(*object);
    if (!bound)
    {
        WriteInstanceID(managedObject, object->GetInstanceID());
        WriteCachedPtr(managedObject, object);
        SetCachedScriptingObject(*object, managedObject);
        bound = managedObject;
    }
    UnlockObjectRegistry();
    return bound;
}

MonoObject* ObjectToScriptingObject(Object* object)
{
    if (!object)
        return nullptr;
    if (MonoObject* cached = GetCachedScriptingObject(*object))
        return cached;
    const int classID = object->GetClassIDVirtual();
    if (classID == kScriptComponentClassID)
        return nullptr;
    MonoManager* manager = GetMonoManagerPtr();
    MonoObject* created = manager ? manager->NewScriptingObjectOfClassID(classID) : nullptr;
    return created ? BindScriptingObject(created, object) : nullptr;
}

Object* ScriptingObjectToObject(MonoObject* object)
{
    return ScriptingObjectToObjectOfClass(object, Object::kClassID);
}

Object* ScriptingObjectToObjectOfClass(MonoObject* object, int classID)
{
    if (!object)
        return nullptr;
    // A cached pointer is a live object (destruction clears it), but not
    // necessarily of the class asked for: a script may pass any wrapper
    // where a Transform is declared through a base-class parameter.
    Object* engineObject = GetCachedPtrOfScriptingObject(object);
    if (!engineObject)
    {
        const int instanceID = GetInstanceIDOfScriptingObject(object);
        if (instanceID == 0)
            return nullptr;
        engineObject = PPtr<Object>::FromInstanceID(instanceID).Get();
        if (!engineObject)
            return nullptr;
    }
    // A wrapper of the class's own managed class answers without a look at the
    // engine object, whose line is often not in the cache yet.
    if (static_cast<size_t>(classID) < g_ClassIDTableSize && g_ClassIDToOwnVTable[classID] == object->vtable)
        return engineObject;
    return engineObject->IsDerivedFrom(classID) ? engineObject : nullptr;
}

MonoObject* InstanceIDToScriptingObject(int instanceID, bool threaded)
{
    if (instanceID == 0)
        return nullptr;
    if (!threaded)
        return ObjectToScriptingObject(PPtr<Object>::FromInstanceID(instanceID).Get());
    LockObjectRegistry();
    Object* loaded = Object::InstanceIDToLoadedObject(instanceID);
    MonoObject* result = loaded ? ObjectToScriptingObject(loaded) : nullptr;
    UnlockObjectRegistry();
    if (loaded)
        return result;
    return ObjectToScriptingObject(InstanceIDToObjectThreadSafe(instanceID));
}

MonoObject* GetOrCreateTrackedWrapper(void* record, uint32_t& handleSlot, MonoClass* klass)
{
    if (!record)
        return nullptr;
    if (handleSlot)
    {
        if (MonoObject* target = mono_gchandle_get_target(handleSlot))
            return target;
        mono_gchandle_free(handleSlot);
        handleSlot = 0;
    }
    MonoObject* wrapper = klass ? mono_object_new(mono_domain_get(), klass) : nullptr;
    const int offset = GetFirstInstanceFieldOffset(klass);
    if (!wrapper || offset < 0)
        return nullptr;
    std::memcpy(reinterpret_cast<char*>(wrapper) + offset, &record, sizeof(record));
    handleSlot = mono_gchandle_new(wrapper, true);
    return wrapper;
}

bool CompareScriptingObjects(MonoObject* a, MonoObject* b)
{
    const bool aIsNull = !ScriptingObjectToObject(a);
    const bool bIsNull = !ScriptingObjectToObject(b);
    if (aIsNull || bIsNull)
        return aIsNull && bIsNull;
    return GetInstanceIDOfScriptingObject(a) == GetInstanceIDOfScriptingObject(b);
}

int GetEngineClassID(MonoClass* klass)
{
    for (MonoClass* current = klass; current; current = mono_class_get_parent(current))
    {
        if (std::strcmp(mono_class_get_namespace(current), "OrvexEngine") != 0)
            continue;
        const char* name = mono_class_get_name(current);
        if (std::strcmp(name, "ScriptableObject") == 0)
            name = "MonoBehaviour";
        const int classID = Object::StringToClassID(name);
        if (classID != -1)
            return classID;
    }
    return -1;
}
