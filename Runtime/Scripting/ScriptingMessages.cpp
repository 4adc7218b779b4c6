/*
 * Delivers a named message to the scripts of one game object, of its ancestors or of its whole
 * hierarchy, and gives script-made ScriptableObjects their engine side. The upward and broadcast
 * walks both deliver through SendMessageToGameObject and differ only in how they choose the next
 * object. Since any receiver may destroy objects, the walks keep instance IDs across calls and
 * resolve them again afterwards. The result tells whether at least one script had the method. For
 * ScriptableObjects, FindScriptableObjectScript vets the class before
 * CreateScriptableObjectFromScript makes a component and binds it to the managed object.
 */
#include "Runtime/Scripting/ScriptingMessages.h"

#include <vector>

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptingHost.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
MonoScript* ScriptOfComponent(MonoScriptingHost& host, Component& component)
{
    Object* script = host.GetComponentScript(component);
    // The host returns a plain Object, so its class is checked before the cast; anything but a
    // MonoScript counts as no script.
    return script && script->IsDerivedFrom(MonoScript::kClassID) ? static_cast<MonoScript*>(script) : nullptr;
}

// A receiver may destroy what the walk stands on: the walk holds instance IDs
// and asks the registry again after every call.
Transform* LoadedTransform(int instanceID)
{
    Object* object = instanceID ? Object::InstanceIDToLoadedObject(instanceID) : nullptr;
    return object && object->IsDerivedFrom(Transform::kClassID) ? static_cast<Transform*>(object) : nullptr;
}

int TransformIDOf(GameObject& gameObject)
{
    Transform* transform = gameObject.QueryComponentExact<Transform>();
    // 0 stands for no transform. LoadedTransform turns it into null, so a walk from such an object
    // ends after the object itself has had the message.
    return transform ? transform->GetInstanceID() : 0;
}

// Depth first, each game object before its children, in child order; an
// explicit stack, since scripts build hierarchies as deep as they like.
void BroadcastToHierarchy(GameObject& root, const char* methodName, MonoObject* argument, bool& received)
{
    struct Level
    {
        int transformID;
        int nextChild;
    };
    // For a root with children A and B, where A has a child A1, the order is root, A, A1, B: A's
    // level lies above the root's until A has no children left, and the root's level remembers
    // that B is next.
    std::vector<Level> stack;
    // The ID is taken before the first message, because a receiver on the root may destroy the
    // root.
    stack.push_back({TransformIDOf(root), 0});
    received |= SendMessageToGameObject(root, methodName, argument);
    while (!stack.empty())
    {
        // By index, and the transform asked for again: a receiver may change
        // the hierarchy or destroy part of it.
        Level& level = stack.back();
        Transform* transform = LoadedTransform(level.transformID);
        if (!transform || level.nextChild >= transform->GetChildrenCount())
        {
            stack.pop_back();
            continue;
        }
        // The index advances before the push below, which may reallocate the stack and leave the
        // level reference dangling.
        Transform& child = transform->GetChild(level.nextChild++);
        const int childID = child.GetInstanceID();
        // An inactive child gets nothing, but its own children are still visited and each is
        // judged by its own IsActive. The compound assignment does not short-circuit, so delivery
        // goes on after the first receiver.
        if (GameObject* childObject = child.GetGameObjectPtr())
            received |= SendMessageToGameObject(*childObject, methodName, argument);
        stack.push_back({childID, 0});
    }
}

void LogScriptableObjectError(const LogCallSite& site, const std::string& message)
{
    ORVEX_LOG_FROM(site, message, kLogModeError, 0);
}
} // namespace

bool SendMessageToGameObject(GameObject& gameObject, const char* methodName, MonoObject* argument)
{
    if (!gameObject.IsActive())
        return false;
    MonoScriptingHost& host = GetMonoScriptingHost();
    bool received = false;
    // Hashed once for all the receiver's scripts, not once by each.
    const MonoScript::HashedMethodName hashedName = MonoScript::HashMethodName(methodName);
    gameObject.ForEachComponentWhileAlive([&](Component& component) {
        // Returning from the lambda skips just this component; the walk goes on with the next one.
        if (component.GetClassIDVirtual() != kScriptComponentClassID)
            return;
        // A behaviour is asked once for its instance, script and call: a
        // message sent every frame (a tween's step callback) otherwise paid
        // four casts of every script component on the receiver.
        if (MonoBehaviour* behaviour = dynamic_cast<MonoBehaviour*>(&component))
        {
            // A behaviour without a managed instance is passed over before its script is looked
            // at.
            MonoScript* script = behaviour->GetInstance() ? behaviour->GetScript() : nullptr;
            const ScriptMethodFacts* facts = nullptr;
            MonoMethod* method = script ? script->FindMethod(hashedName, facts) : nullptr;
            if (!method)
                return;
            ScriptCall call = behaviour->MakeScriptCall(method);
            call.argument = argument;
            call.facts = facts;
            call.coroutineOwner = behaviour;
            InvokeScriptMethod(call);
            // Set once a method was found and invoked; the outcome of the invocation is not looked
            // at.
            received = true;
            return;
        }
        // Script components that are not a MonoBehaviour take the same steps through the host:
        // instance, script, method, then the call.
        MonoScript* script = host.GetScriptInstance(component) ? ScriptOfComponent(host, component) : nullptr;
        MonoMethod* method = script ? script->FindMethod(methodName) : nullptr;
        if (!method)
            return;
        host.InvokeMethodOrCoroutine(component, method, argument);
        received = true;
    });
    return received;
}

bool SendMessageToGameObject(GameObject& gameObject, MonoString* methodName, MonoObject* argument)
{
    // A method name is short and ASCII: read on the stack, for a message
    // sent every frame (a tween's step callback), not into a new string.
    char name[64];
    const int length = methodName ? mono_string_length(methodName) : 0;
    // The strict comparison keeps a place for the terminator: 63 characters fit, 64 take the
    // string path below. A name that fails the ASCII conversion goes there too.
    if (methodName && length < static_cast<int>(sizeof(name)) &&
        UTF16ToASCII(name, mono_string_chars(methodName), length))
    {
        name[length] = '\0';
        return SendMessageToGameObject(gameObject, name, argument);
    }
    return SendMessageToGameObject(gameObject, MonoStringToCpp(methodName).c_str(), argument);
}

bool SendMessageUpwards(GameObject& gameObject, const char* methodName, MonoObject* argument)
{
    int transformID = TransformIDOf(gameObject);
    bool received = SendMessageToGameObject(gameObject, methodName, argument);
    // The current transform is resolved again after each delivery. If a receiver destroyed it, the
    // climb stops there and the objects above get no message.
    for (Transform* transform = LoadedTransform(transformID); transform; transform = LoadedTransform(transformID))
    {
        Transform* parent = transform->GetParent();
        if (!parent)
            break;
        // The parent's ID is stored before its scripts run. A parent without a game object is
        // skipped, but the climb continues from it.
        transformID = parent->GetInstanceID();
        if (GameObject* parentObject = parent->GetGameObjectPtr())
            received |= SendMessageToGameObject(*parentObject, methodName, argument);
    }
    return received;
}

bool SendMessageUpwards(GameObject& gameObject, MonoString* methodName, MonoObject* argument)
{
    // The temporary string lives until the end of the full expression, so the name stays valid for
    // the whole walk.
    return SendMessageUpwards(gameObject, MonoStringToCpp(methodName).c_str(), argument);
}

bool BroadcastMessage(GameObject& gameObject, const char* methodName, MonoObject* argument)
{
    bool received = false;
    BroadcastToHierarchy(gameObject, methodName, argument, received);
    return received;
}

bool BroadcastMessage(GameObject& gameObject, MonoString* methodName, MonoObject* argument)
{
    return BroadcastMessage(gameObject, MonoStringToCpp(methodName).c_str(), argument);
}

// Each failed check logs its own error and returns null, so a non-null result is a script of an
// accepted kind whose class is present.
MonoScript* FindScriptableObjectScript(MonoClass* klass)
{
    if (!klass)
    {
        LogScriptableObjectError(ORVEX_CALL_SITE, "Instance couldn't be created because type was null.");
        return nullptr;
    }
    const std::string className = GetClassName(klass);
    MonoScript* script = GetScriptingManager().FindScriptByClass(klass);
    if (!script)
    {
        LogScriptableObjectError(
            ORVEX_CALL_SITE,
            FormatString("Instance of %s couldn't be created because there is no script with that name.",
                         className.c_str()));
        return nullptr;
    }
    const int type = script->GetScriptType();
    // Kind 3 is the editor's twin of the scriptable-object kind.
    if (type != MonoScript::kScriptTypeScriptableObjectDerived && type != 3)
    {
        LogScriptableObjectError(ORVEX_CALL_SITE,
                                 FormatString("Instance of %s couldn't be created. The the script class needs to "
                                              "derive from ScriptableObject.",
                                              className.c_str()));
        return nullptr;
    }
    // Finding the script is not enough: its record can exist while it has no class to instantiate.
    if (!script->GetClass())
    {
        LogScriptableObjectError(ORVEX_CALL_SITE,
                                 FormatString("Instance of %s couldn't be created. All script needs to successfully "
                                              "compile first!",
                                              className.c_str()));
        return nullptr;
    }
    return script;
}

void CreateScriptableObjectFromScript(MonoObject* managedObject)
{
    // A non-zero instance ID means the managed object already has an engine object, so a second
    // one is not made.
    if (!managedObject || GetInstanceIDOfScriptingObject(managedObject) != 0)
        return;
    MonoClass* klass = mono_object_get_class(managedObject);
    const std::string nameSpace = GetClassNamespace(klass);
    const std::string className = GetClassName(klass);
    // The warning comes before the script lookup, so it appears even if that fails. Class Item in
    // namespace Game reads "Game.Item must be instantiated ... instead of new Item"; without a
    // namespace the dot is left out.
    WarningString(FormatString("%s%s%s must be instantiated using the ScriptableObject.CreateInstance method "
                               "instead of new %s.",
                               nameSpace.c_str(), nameSpace.empty() ? "" : ".", className.c_str(), className.c_str()));
    MonoScript* script = FindScriptableObjectScript(klass);
    if (!script)
        return;
    auto* component = static_cast<Component*>(
        Object::Produce(kScriptComponentClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (!component)
        return;
    // Binds the existing managed object to the new component. If that fails the component is
    // deleted, so none is left behind without an instance.
    if (!GetMonoScriptingHost().SetScriptAndInstance(*component, *script, managedObject))
    {
        DeleteObject(component);
        return;
    }
    // Defaults, reset and the load notice run only after binding has succeeded, so they find the
    // script and instance in place.
    component->ResetDefaults();
    component->Reset();
    component->OnAfterLoad(kAfterLoadCreatedInCode);
}
