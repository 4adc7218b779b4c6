#include "Runtime/Scripting/ScriptingObjectQueries.h"

#include <string>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
constexpr int kScriptableObjectScriptState = 1;
constexpr int kCubemapClassID = 89;

// What a type stands for: an engine class, or a script class (class ID -1).
struct ComponentSearch
{
    int classID = -1;
    MonoClass* scriptClass = nullptr;
    bool stopAtFirst = false;
    bool recurse = false;
    bool includeInactive = true;
};

// False when the type names nothing a component can be: no class, or an
// engine type whose name is no registered engine class.
bool DescribeSearchType(MonoReflectionType* type, ComponentSearch& search)
{
    MonoClass* klass = GetClassFromTypeObject(type);
    if (!klass)
        return false;
    if (IsEngineClass(klass))
    {
        search.classID = Object::StringToClassID(GetClassName(klass).c_str());
        search.scriptClass = nullptr;
        return search.classID != -1;
    }
    search.classID = -1;
    search.scriptClass = klass;
    return true;
}

bool ComponentMatchesSearch(GameObject& gameObject, int index, const ComponentSearch& search)
{
    const int classID = gameObject.GetComponentClassIDAtIndex(index);
    if (!search.scriptClass)
        return Object::IsDerivedFromClassID(classID, search.classID);
    return Object::IsDerivedFromClassID(classID, kScriptComponentClassID) &&
           ComponentMatchesManagedClass(gameObject.GetComponentAtIndex(index), search.scriptClass);
}

// Hands each matching component of one game object to the sink; true when
// the search is done.
template <class Sink>
bool MatchOwnComponents(GameObject& gameObject, const ComponentSearch& search, Sink sink)
{
    if (!search.includeInactive && !gameObject.IsActive())
        return false;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!ComponentMatchesSearch(gameObject, i, search))
            continue;
        sink(&gameObject.GetComponentAtIndex(i));
        if (search.stopAtFirst)
            return true;
    }
    return false;
}

bool CollectOwnComponents(GameObject& gameObject, const ComponentSearch& search, std::vector<Object*>& found)
{
    return MatchOwnComponents(gameObject, search, [&found](Object* component) { found.push_back(component); });
}

// Fathers before children, children in order, with an explicit stack: a
// hierarchy of any depth is searched.
void CollectComponents(GameObject& gameObject, const ComponentSearch& search, std::vector<Object*>& found)
{
    if (CollectOwnComponents(gameObject, search, found) || !search.recurse)
        return;
    Transform* transform = gameObject.QueryComponentExact<Transform>();
    if (!transform)
        return;
    std::vector<std::pair<Transform*, int>> stack = {{transform, 0}};
    while (!stack.empty())
    {
        auto& [level, next] = stack.back();
        if (next >= level->GetChildrenCount())
        {
            stack.pop_back();
            continue;
        }
        Transform* child = level->GetChildPtr(next++);
        GameObject* childObject = child ? child->GetGameObjectPtr() : nullptr;
        if (!childObject)
            continue;
        if (CollectOwnComponents(*childObject, search, found))
            return;
        if (Transform* childTransform = childObject->QueryComponentExact<Transform>())
            stack.push_back({childTransform, 0});
    }
}

MonoClass* ComponentArrayClass()
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager ? manager->ClassIDToScriptingClass(Component::kClassID) : nullptr;
}

bool IsScriptableObjectComponent(Component& component)
{
    if (!component.IsDerivedFrom(kScriptComponentClassID))
        return false;
    ScriptHost& host = GetService<ScriptHost>();
    Object* script = host.GetComponentScript(component);
    return script && host.GetScriptState(*script) == kScriptableObjectScriptState;
}

// Mode 1 keeps what takes part in the running scene.
bool KeepForFindObjectsOfType(Object& object, int mode)
{
    if ((object.GetObjectFlags() & kHideFlagsDontSave) != 0)
        return mode == 2;
    if (mode != 1)
        return true;
    if (object.IsPersistent())
        return false;
    if (object.IsDerivedFrom(GameObject::kClassID))
        return static_cast<GameObject&>(object).IsActive();
    if (object.IsDerivedFrom(Component::kClassID))
    {
        auto& component = static_cast<Component&>(object);
        return component.IsActive() || IsScriptableObjectComponent(component);
    }
    return true;
}

// The game object may be gone by now (the new component's Awake destroyed
// it); only its instance ID is used.
void LogAddComponentRefusal(const std::string& error, const AliveWatch& gameObject)
{
    LogStringObject(error, gameObject.GetInstanceID());
}

// Quietens a behaviour the moment it is destroyed from a script; the
// destruction itself waits for the delayed call.
void DisableBehaviour(Object& object)
{
    if (auto* behaviour = dynamic_cast<Behaviour*>(&object))
        behaviour->SetEnabled(false);
}

void DisableBehavioursOfGameObject(GameObject& gameObject)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        DisableBehaviour(gameObject.GetComponentAtIndex(i));
}
} // namespace

// Component queries ---------------------------------------------------------------

MonoObject* GetComponentByType(GameObject& gameObject, MonoReflectionType* type)
{
    ComponentSearch search;
    if (!DescribeSearchType(type, search))
        return nullptr;
    search.stopAtFirst = true;
    std::vector<Object*> found;
    CollectComponents(gameObject, search, found);
    return found.empty() ? nullptr : ObjectToScriptingObject(found.front());
}

MonoArray* GetComponentsByType(GameObject& gameObject, MonoReflectionType* type, bool useSearchTypeAsArrayType,
                               bool recurse, bool includeInactive)
{
    ComponentSearch search;
    search.recurse = recurse;
    search.includeInactive = includeInactive;
    const bool described = DescribeSearchType(type, search);
    MonoClass* elementClass = useSearchTypeAsArrayType ? GetClassFromTypeObject(type) : ComponentArrayClass();
    // An object's own components, as most such queries ask for, are matched
    // into a buffer on the stack: the list's heap block cost more than the
    // matching (a tween's stop asks for every stop).
    constexpr int kOwnBuffer = 16;
    if (described && !recurse && gameObject.GetComponentCount() <= kOwnBuffer)
    {
        Object* own[kOwnBuffer];
        size_t count = 0;
        MatchOwnComponents(gameObject, search, [&](Object* component) { own[count++] = component; });
        return MakeScriptingArray(elementClass, own, count);
    }
    std::vector<Object*> found;
    if (described)
        CollectComponents(gameObject, search, found);
    return MakeScriptingArray(elementClass, found);
}

MonoObject* GetComponentByName(GameObject& gameObject, MonoString* name)
{
    const std::string className = MonoStringToCpp(name);
    const int classID = Object::StringToClassID(className.c_str());
    if (classID != -1 && Object::IsDerivedFromClassID(classID, Component::kClassID))
        return ObjectToScriptingObject(gameObject.GetComponentByClassID(classID));

    ScriptHost& host = GetService<ScriptHost>();
    Object* script = host.FindScriptForClassName(className);
    auto* scriptClass = script ? static_cast<MonoClass*>(const_cast<void*>(host.GetScriptClass(*script))) : nullptr;
    if (!scriptClass)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!Object::IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), kScriptComponentClassID))
            continue;
        MonoObject* instance = GetCachedScriptingObject(gameObject.GetComponentAtIndex(i));
        if (instance && mono_class_is_subclass_of(mono_object_get_class(instance), scriptClass, true))
            return instance;
    }
    return nullptr;
}

// Objects of a type -------------------------------------------------------------------

MonoArray* FindObjectsOfType(MonoReflectionType* type, int mode)
{
    MonoClass* klass = GetClassFromTypeObject(type);
    if (!klass)
    {
        ErrorString("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    const int classID = GetEngineClassID(klass);
    if (classID == -1)
    {
        ErrorString("FindAllObjectsOfType: The type has to be derived from OrvexEngine.Object. Type is " +
                    GetClassName(klass) + ".");
        return nullptr;
    }

    std::vector<int> instanceIDs;
    Object::FindInstanceIDsDerivedFrom(classID, &instanceIDs, true);
    std::vector<MonoObject*> kept;
    kept.reserve(instanceIDs.size());
    for (int instanceID : instanceIDs)
    {
        Object* object = PPtr<Object>::FromInstanceID(instanceID).Get();
        if (!object || !KeepForFindObjectsOfType(*object, mode))
            continue;
        MonoObject* counterpart = ObjectToScriptingObject(object);
        if (!counterpart)
            continue;
        const int objectClassID = object->GetClassIDVirtual();
        if ((objectClassID == kScriptComponentClassID || objectClassID == kCubemapClassID) &&
            !mono_class_is_subclass_of(mono_object_get_class(counterpart), klass, true))
            continue;
        kept.push_back(counterpart);
    }

    MonoArray* array = mono_array_new(mono_domain_get(), klass, kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        mono_array_setref(array, i, kept[i]);
    return array;
}

MonoArray* MakeScriptingArray(MonoClass* elementClass, Object* const* objects, size_t count)
{
    if (!elementClass)
        elementClass = mono_get_object_class();
    MonoArray* array = mono_array_new(mono_domain_get(), elementClass, count);
    for (size_t i = 0; i < count; ++i)
        mono_array_setref(array, i, ObjectToScriptingObject(objects[i]));
    return array;
}

MonoArray* MakeScriptingArray(MonoClass* elementClass, const std::vector<Object*>& objects)
{
    return MakeScriptingArray(elementClass, objects.data(), objects.size());
}

// Destruction -----------------------------------------------------------------------

void DestroyObjectDelayed(MonoObject* managedObject, float delay)
{
    if (!IsInPlayMode())
    {
        ErrorString("Destroy may not be called from edit mode! Use DestroyImmediate instead.\n"
                    "Also think twice if you really want to destroy something in edit mode. Since this will destroy "
                    "objects permanently.");
        return;
    }
    Object* object = ScriptingObjectToObject(managedObject);
    if (!object)
        return;
    if (delay <= 0.0f)
    {
        if (object->IsDerivedFrom(GameObject::kClassID))
        {
            auto& gameObject = static_cast<GameObject&>(*object);
            DisableBehavioursOfGameObject(gameObject);
            if (Transform* transform = gameObject.QueryComponentExact<Transform>())
            {
                for (int i = 0; i < transform->GetChildrenCount(); ++i)
                {
                    if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                        DisableBehavioursOfGameObject(*child);
                }
            }
        }
        else
        {
            DisableBehaviour(*object);
        }
    }
    ScheduleObjectDestruction(object, delay);
}

// Tags ------------------------------------------------------------------------------

int StringToTagOrRaise(MonoString* tag)
{
    const std::string name = MonoStringToCpp(tag);
    const int number = StringToTag(name);
    if (number == -1)
        RaiseMonoException("Tag: %s is not defined!", name.c_str());
    return number;
}

// Creation --------------------------------------------------------------------------

GameObject* CreateGameObjectFromScript(MonoString* name)
{
    const std::string text = name ? MonoStringToCpp(name) : std::string("New Game Object");
    return CreateGameObjectWithComponents(text.c_str(), "Transform", nullptr);
}

MonoObject* AddComponentByType(GameObject& gameObject, MonoReflectionType* type)
{
    MonoClass* klass = GetClassFromTypeObject(type);
    if (!klass)
        return nullptr;
    int classID = kScriptComponentClassID;
    Object* script = nullptr;
    std::string error;
    const AliveWatch gameObjectAlive(gameObject);
    if (IsEngineClass(klass))
    {
        classID = Object::StdStringToClassID(GetClassName(klass));
    }
    else
    {
        // A script class without a script asset gets one made on the spot.
        script = GetService<ScriptHost>().FindScriptForClass(klass);
        if (!script)
            script = CreateScriptForClass(klass);
        if (!script)
        {
            LogAddComponentRefusal(error, gameObjectAlive);
            return nullptr;
        }
    }
    Component* component = AddComponentToGameObject(gameObject, classID, script, &error);
    if (!component)
    {
        LogAddComponentRefusal(error, gameObjectAlive);
        return nullptr;
    }
    return ObjectToScriptingObject(component);
}

MonoObject* AddComponentByName(GameObject& gameObject, MonoString* className)
{
    const std::string name = MonoStringToCpp(className);
    std::string error;
    const AliveWatch gameObjectAlive(gameObject);
    Component* component = AddComponentByName(gameObject, name.c_str(), &error);
    if (!component)
    {
        LogAddComponentRefusal(error, gameObjectAlive);
        return nullptr;
    }
    return ObjectToScriptingObject(component);
}
