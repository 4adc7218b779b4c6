// OrvexEngine.Resources (loading by path), OrvexEngine.PlayerPrefs (the
// preferences store) and OrvexEngine.SystemInfo (the device model).
// Resources.UnloadUnusedAssets and AssetBundleCreateRequest.assetBundle live
// with the other asynchronous operations (OrvexEngineApplication.cpp).

#include <string>

#include "PlatformDependent/iPhonePlayer/iPhonePreferences.h"
#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Scripting/ScriptingBinding.h"
#include "Runtime/Scripting/ScriptingObjectQueries.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// OrvexEngine.Resources ---------------------------------------------------------------

MonoObject* Resources_Load(MonoString* path, MonoReflectionType* type)
{
    // The type is checked before the path is looked at. A missing type raises, while a path that
    // matches nothing just returns null at the end.
    if (!type)
    {
        RaiseNullException("(null)");
        return nullptr;
    }
    MonoClass* wanted = GetClassFromTypeObject(type);
    auto* resources = static_cast<ResourceManager*>(GetGlobalManagerPtr(kResourceManager));
    // A type object without a class, or a resource manager that is not there, gives null with no
    // exception. The cast above keeps a null manager null, so testing it here is enough.
    if (!wanted || !resources)
        return nullptr;
    // The lookup uses the lowered path, so "Textures/Hero" and "textures/hero" find the same
    // entries.
    std::string lowered = MonoStringToCpp(path);
    for (char& c : lowered)
        c = ToLowerAscii(c);
    // Several assets can share one path, so the lookup gives a range. Entries are tried in the
    // table's order and the first that fits the type wins.
    auto range = resources->GetPathRange(lowered);
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        Object* object = entry->second.Get();
        MonoObject* wrapper = ObjectToScriptingObject(object);
        // An entry without a wrapper is skipped and the search goes on. The object is not
        // dereferenced before this test.
        if (!wrapper)
            continue;
        MonoObject* result = nullptr;
        int resultInstanceID = 0;
        // The asset itself is tried before its components: asking for GameObject returns a prefab
        // directly, while asking for Camera on the same prefab falls to the branch below. The last
        // argument makes interfaces count as matches too.
        if (mono_class_is_subclass_of(mono_object_get_class(wrapper), wanted, true))
        {
            result = wrapper;
            resultInstanceID = object->GetInstanceID();
        }
        else if (object->IsDerivedFrom(GameObject::kClassID))
        {
            // The component is what the caller gets, but the instance ID kept for preloading is
            // that of the game object holding it.
            result = GetComponentByType(static_cast<GameObject&>(*object), type);
            resultInstanceID = object->GetInstanceID();
        }
        // A game object without the wanted component ends up here too, and the next entry under
        // the same path gets its chance.
        if (!result)
            continue;
        // Dependencies are preloaded just for the entry being returned, before the script sees it;
        // entries passed over cost no preloading.
        resources->PreloadDependencies(resultInstanceID);
        return result;
    }
    return nullptr;
}

// Only the in-memory copy goes: the object stays persistent, so its instance
// ID loads it from its file again. Game objects, components and managers are
// refused: freeing one outside its hierarchy or the manager table would leave
// dangling links behind.
void Resources_UnloadAsset(MonoObject* asset)
{
    Object* object = ScriptingObjectToObject<Object>(asset);
    if (!object)
        return;
    // These tests have to come before the delete. They go by base class, so types derived from the
    // three are refused as well. A refusal is logged against the object's instance ID, not raised,
    // and the script carries on.
    if (object->IsDerivedFrom(GameObject::kClassID) || object->IsDerivedFrom(Component::kClassID) ||
        object->IsDerivedFrom(GameManager::kClassID))
    {
        ErrorStringObject(FormatString("Resources.UnloadAsset unloads assets only; '%s' (%s) stays loaded.",
                                       object->GetName(), Object::GetClassName(*object).c_str()),
                          object->GetInstanceID());
        return;
    }
    DeleteObjectLocked(object);
}

// OrvexEngine.PlayerPrefs --------------------------------------------------------------

ScriptingBool PlayerPrefs_TrySetInt(MonoString* key, int value)
{
    return PlayerPrefs::SetInt(MonoStringToCpp(key), value);
}

ScriptingBool PlayerPrefs_TrySetFloat(MonoString* key, float value)
{
    // The store's own answer goes back to the script; a false result raises nothing here.
    return PlayerPrefs::SetFloat(MonoStringToCpp(key), value);
}

// The doubled "Set" is also in the name registered in the table below, so the script declaration
// and that entry must change together.
ScriptingBool PlayerPrefs_TrySetSetString(MonoString* key, MonoString* value)
{
    return PlayerPrefs::SetString(MonoStringToCpp(key), MonoStringToCpp(value));
}

int PlayerPrefs_GetInt(MonoString* key, int defaultValue)
{
    // The result does not tell whether the key exists: with a default of 3, a missing key and a
    // stored 3 both read as 3. HasKey tells them apart.
    return PlayerPrefs::GetInt(MonoStringToCpp(key), defaultValue);
}

float PlayerPrefs_GetFloat(MonoString* key, float defaultValue)
{
    return PlayerPrefs::GetFloat(MonoStringToCpp(key), defaultValue);
}

// Never null: a null default reads as the empty string.
MonoString* PlayerPrefs_GetString(MonoString* key, MonoString* defaultValue)
{
    return CreateScriptingString(PlayerPrefs::GetString(MonoStringToCpp(key), MonoStringToCpp(defaultValue)));
}

ScriptingBool PlayerPrefs_HasKey(MonoString* key)
{
    return PlayerPrefs::HasKey(MonoStringToCpp(key));
}

void PlayerPrefs_DeleteKey(MonoString* key)
{
    // Nothing is returned, so the script does not learn whether the key was there.
    PlayerPrefs::DeleteKey(MonoStringToCpp(key));
}

void PlayerPrefs_DeleteAll()
{
    PlayerPrefs::DeleteAll();
}

// OrvexEngine.SystemInfo ---------------------------------------------------------------

MonoString* SystemInfo_Get_deviceModel()
{
    return CreateScriptingString(GetDeviceModel());
}

// One table serves three script classes. No entry uses the raw form, which skips the switch to the
// collector-safe state; Load may have to bring in an asset and its dependencies, far more work
// than a raw call should hold.
const InternalCallEntry kResourcesInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.Resources::Load", Resources_Load),
    ORVEX_INTERNAL_CALL("OrvexEngine.Resources::UnloadAsset", Resources_UnloadAsset),
    ORVEX_INTERNAL_CALL("OrvexEngine.PlayerPrefs::TrySetInt", PlayerPrefs_TrySetInt),
    ORVEX_INTERNAL_CALL("OrvexEngine.PlayerPrefs::TrySetFloat", PlayerPrefs_TrySetFloat),
    ORVEX_INTERNAL_CALL("OrvexEngine.PlayerPrefs::TrySetSetString", PlayerPrefs_TrySetSetString),
    ORVEX_INTERNAL_CALL("OrvexEngine.PlayerPrefs::GetInt", PlayerPrefs_GetInt),
    ORVEX_INTERNAL_CALL("OrvexEngine.PlayerPrefs::GetFloat", PlayerPrefs_GetFloat),
    ORVEX_INTERNAL_CALL("OrvexEngine.PlayerPrefs::GetString", PlayerPrefs_GetString),
    ORVEX_INTERNAL_CALL("OrvexEngine.PlayerPrefs::HasKey", PlayerPrefs_HasKey),
    ORVEX_INTERNAL_CALL("OrvexEngine.PlayerPrefs::DeleteKey", PlayerPrefs_DeleteKey),
    ORVEX_INTERNAL_CALL("OrvexEngine.PlayerPrefs::DeleteAll", PlayerPrefs_DeleteAll),
    ORVEX_INTERNAL_CALL("OrvexEngine.SystemInfo::get_deviceModel", SystemInfo_Get_deviceModel),
};
} // namespace

InternalCallTable GetResourcesInternalCalls()
{
    // Hands out the static table itself, so the entries outlive the call.
    return MakeInternalCallTable(kResourcesInternalCalls);
}
