/*
 * Frees assets nothing refers to any more by marking and sweeping all loaded objects. A first walk
 * starts at the roots and runs each object's own transfer function with the collector as ID
 * functor, so the references met there feed its stack. Managed handles are then made weak around a
 * script collection, and objects whose wrapper survived start a second walk. Only after both walks
 * are marks trusted for deletion: game objects go first, then the rest, sorted into lists. Work
 * lists hold instance IDs and are looked up again before use, since a deletion or script call may
 * remove other listed objects.
 */
#include "Runtime/Misc/GarbageCollectSharedAssets.h"

#include <strings.h>

#include <chrono>
#include <map>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/ScriptHost.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr int kCollectorTransferFlags = 0x2002000;

// Without player settings the mode is 0, so the pass runs without debug output.
int DebugUnloadMode()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings ? settings->GetDebugUnloadMode() : 0;
}

// Tests Done, not Reached: an object still waiting on the stack has Reached alone and does not
// count yet. Once MarkRoots returns, the stack is empty and both tests agree.
bool IsReachable(const Object& object)
{
    return (object.GetCollectorMarks() & kCollectorDone) != 0;
}

// Reached is set when an object is queued, which keeps it from being pushed twice and lets
// reference cycles end.
bool IsReached(const Object& object)
{
    return (object.GetCollectorMarks() & kCollectorReached) != 0;
}

bool IsScriptBehaviour(const Object& object)
{
    return object.GetClassIDVirtual() == kScriptComponentClassID;
}

// Adds bits and keeps those already set. A script-held asset with 0x08 becomes 0x09 when queued
// and 0x0B once walked.
void AddMarks(Object& object, uint8_t marks)
{
    object.SetCollectorMarks(object.GetCollectorMarks() | marks);
}

// Walker and ID functor in one: the transfer run by MarkRoots calls back into GenerateInstanceID,
// which queues what it finds for the same loop.
class GarbageCollector : public GenerateIDFunctor
{
public:
    // Does not test Reached itself; callers do that first. An object that skips the reference walk
    // is finished here at once, any other waits on the stack for MarkRoots.
    void Mark(Object& object)
    {
        if (object.ShouldSkipReferenceWalk())
        {
            AddMarks(object, kCollectorReached | kCollectorDone);
            return;
        }
        AddMarks(object, kCollectorReached);
        m_Stack.push_back(&object);
    }

    // Returns the ID unchanged, so the walk only looks at references and alters none. A reference
    // to an object that is not loaded is passed over: there is nothing to keep.
    int GenerateInstanceID(int instanceID, int metaFlags) override
    {
        if (instanceID == 0)
            return instanceID;
        Object* object = Object::InstanceIDToLoadedObject(instanceID);
        if (object && !IsReached(*object))
            Mark(*object);
        return instanceID;
    }

    // Marks the given roots, then empties the stack. The pass calls it a second time with no
    // roots, just to walk what Mark has queued in between.
    void MarkRoots(const std::vector<Object*>& roots, bool expandSceneGameObjects)
    {
        const bool verbose = DebugUnloadMode() > 1;
        for (Object* root : roots)
        {
            if (verbose)
                PrintConsole("Root %s %s\n", Object::GetClassName(*root).c_str(), root->GetName());
            // A scene game object is marked done without running its transfer. Persistent game
            // objects take the other branch and are walked like any asset.
            if (expandSceneGameObjects && root->IsDerivedFrom(GameObject::kClassID) && !root->IsPersistent())
            {
                AddMarks(*root, kCollectorReached | kCollectorDone);
                // The game object's own references are its components, which
                // are marked here; transforms are covered because every scene
                // game object is a root.
                for (GameObject::ComponentPair& entry : static_cast<GameObject*>(root)->GetComponentContainer())
                {
                    Object* component = Object::InstanceIDToLoadedObject(entry.second.GetInstanceID());
                    if (!component || IsReached(*component))
                        continue;
                    if (component->GetClassIDVirtual() == Transform::kClassID)
                        MarkSceneTransform(*static_cast<Transform*>(component));
                    else
                        Mark(*component);
                }
            }
            else if (!IsReached(*root))
                Mark(*root);
        }

        PPtrRemapTransfer transfer(kCollectorTransferFlags, false);
        transfer.SetGenerateIDFunctor(this);
        // The transfer only pushes onto the stack, so a long chain of references does not deepen
        // the call stack. If A refers to B and then C, both are queued during A's transfer and C
        // is walked first.
        while (!m_Stack.empty())
        {
            Object* object = m_Stack.back();
            m_Stack.pop_back();
            if (verbose)
                PrintConsole("Dependency %s %s\n", Object::GetClassName(*object).c_str(), object->GetName());
            m_Traversing = object;
            object->VirtualTransfer(transfer);
            AddMarks(*object, kCollectorReached | kCollectorDone);
        }
        m_Traversing = nullptr;
    }

private:
    // A scene transform's children are scene objects too, each a root of its
    // own, except a child that is an asset (a file can list one): that one
    // stays while it is listed, or the list would name a freed transform.
    void MarkSceneTransform(Transform& transform)
    {
        AddMarks(transform, kCollectorReached | kCollectorDone);
        for (const LazyPPtr<Transform>& entry : transform.GetChildrenInternal())
        {
            Object* child = Object::InstanceIDToLoadedObject(entry.GetInstanceID());
            if (child && child->IsPersistent() && !IsReached(*child))
                Mark(*child);
        }
    }

    // Holds objects that are reached but not walked. It outlives a MarkRoots call, so Mark can
    // fill it between the two walks.
    std::vector<Object*> m_Stack;
    Object* m_Traversing = nullptr;
};

// Counts the objects left after the sweep, using the marks of this pass. The first matching test
// decides the group: builtin, don't-save, asset, then scene object. Builtin resources are left out
// of the class counts as well.
void PrintOverview()
{
    std::vector<Object*> objects;
    Object::FindObjectsDerivedFrom(Object::kClassID, &objects, false);
    PersistentManager* persistent = GetPersistentManagerPtr();
    std::map<int, int> classCounts;
    int assets = 0, managed = 0, native = 0, both = 0, sceneObjects = 0, builtin = 0, dontSave = 0;
    for (Object* object : objects)
    {
        const std::string path = persistent ? persistent->InstanceIDToPathName(object->GetInstanceID()) : "";
        if (strcasecmp(path.c_str(), "library/orvex editor resources") == 0 ||
            strcasecmp(path.c_str(), "library/orvex default resources") == 0)
        {
            ++builtin;
            continue;
        }
        ++classCounts[object->GetClassIDVirtual()];
        if (object->GetObjectFlags() & kHideFlagsDontSave)
            ++dontSave;
        else if (object->IsPersistent())
        {
            ++assets;
            // An asset with a wrapper and the script-held mark counts as Managed, one with a
            // wrapper but no mark as Both, one without a wrapper as C++. The mark is set only when
            // script references are included; otherwise wrapped assets all land in Both.
            if (object->GetManagedObject() && (object->GetCollectorMarks() & kCollectorScriptHeld))
                ++managed;
            else if (object->GetManagedObject())
                ++both;
            else
                ++native;
        }
        else
            ++sceneObjects;
    }
    std::string text = "\n\nDumping class types:\n";
    for (const auto& [classID, count] : classCounts)
        text += FormatString("\tClass: %s Count: %d\n", Object::ClassIDToString(classID).c_str(), count);
    text += "\n\n --- Resources.UnloadUnusedAssets overview\n";
    text += FormatString("Assets: %d (In memory because a script or component references it)\n", assets);
    text += FormatString("\tReferenced by Managed: %d C++: %d Both: %d\n", managed, native, both);
    text += FormatString("Scene Objects: %d (Does it increase? User probably called DontDestroyOnLoad) \n",
                         sceneObjects);
    text += FormatString("Builtin resources: %d (Referenced by scene objects, they are never unloaded by design. "
                         "Maximum 2-3 mb)\n",
                         builtin);
    text += FormatString("Objects with HideFlags.DontSave: %d\n", dontSave);
    PrintConsole("%s", text.c_str());
}

void LogUnloading(Object& object)
{
    PrintConsole("Unloading %s (%s)\n", object.GetName(), Object::GetClassName(object).c_str());
}
} // namespace

void GarbageCollectSharedAssets(bool includeScriptReferences)
{
    const auto start = std::chrono::steady_clock::now();
    ScriptHost& host = GetService<ScriptHost>();
    const int debugMode = DebugUnloadMode();

    // Taken before the script callback, so the logged number is a difference of totals, not a
    // count of deletions: 1000 before and 940 after prints 60.
    const int countBefore = Object::GetLoadedObjectCount();
    // Script code may make or destroy objects: the list is taken after it.
    if (includeScriptReferences)
        host.InvokePreCollectionMethod();
    std::vector<Object*> objects;
    Object::FindObjectsDerivedFrom(Object::kClassID, &objects, false);

    std::vector<Object*> roots;
    std::vector<int> wrapped;
    std::vector<int> gameObjects;
    for (Object* object : objects)
    {
        // Marks left from the previous pass would make objects look reached, so each one starts at
        // 0.
        object->SetCollectorMarks(0);
        if (object->GetManagedObject())
            wrapped.push_back(object->GetInstanceID());
        const bool dontSave = (object->GetObjectFlags() & kHideFlagsDontSave) != 0;
        // A persistent game object is no root unless it is don't-save; something has to refer to
        // it. Scene game objects are roots by themselves.
        if (object->IsDerivedFrom(GameObject::kClassID))
        {
            gameObjects.push_back(object->GetInstanceID());
            if (!object->IsPersistent() || dontSave)
                roots.push_back(object);
        }
        else if (object->GetClassIDVirtual() == AssetBundle::kClassID || dontSave)
            roots.push_back(object);
    }
    // A manager may already be in the list because of its flags. That does no harm, as MarkRoots
    // skips a root that is already reached.
    for (int slot = 0; slot < kManagerCount; ++slot)
    {
        if (GameManager* manager = GetGlobalManagerPtr(slot))
            roots.push_back(manager);
    }

    GarbageCollector collector;
    collector.MarkRoots(roots, true);

    // Selects the objects whose handle is weakened: all wrapped ones except script components the
    // first walk reached. Those keep strong handles, so whatever their managed fields refer to
    // survives the collection. Both loops use the same test, so a handle weakened in the first is
    // made strong in the second if its object still exists.
    auto unreachedWrapper = [](int instanceID) -> Object* {
        Object* object = Object::InstanceIDToLoadedObject(instanceID);
        if (!object || (IsScriptBehaviour(*object) && IsReachable(*object)))
            return nullptr;
        return object;
    };
    for (int instanceID : wrapped)
    {
        if (Object* object = unreachedWrapper(instanceID))
            host.MakeManagedHandleWeak(*object);
    }
    // Wrappers held by nothing but a weak handle can go here, which is how the pass learns what
    // script code still uses.
    host.CollectGarbage();
    for (int instanceID : wrapped)
    {
        Object* object = unreachedWrapper(instanceID);
        if (!object)
            continue;
        // Called before includeScriptReferences is looked at, because weakened handles must become
        // strong again in either mode.
        const bool survived = host.MakeManagedHandleStrong(*object);
        if (survived && includeScriptReferences)
        {
            if (debugMode > 1)
                PrintConsole("Mono references %s (%s)", object->GetName(), Object::GetClassName(*object).c_str());
            // Has to come before Mark, which can set Done at once for an object that skips the
            // walk; this test would then miss it.
            if (debugMode >= 1 && !IsReachable(*object))
                AddMarks(*object, kCollectorScriptHeld);
            if (!IsReached(*object))
                collector.Mark(*object);
        }
        // The component outlived its managed instance. If the second walk still reaches it, its
        // marks are 0x04 plus 0x03, that is 0x07, and it is rebuilt below instead of being
        // unloaded.
        if (IsScriptBehaviour(*object) && !host.HasManagedInstance(*static_cast<Behaviour*>(object)))
            AddMarks(*object, kCollectorLostWrapper);
    }
    // Walks what the surviving wrappers queued. Until this returns, those objects do not have Done
    // and would be taken for unused.
    collector.MarkRoots({}, false);

    // Held until the streams are unloaded, so the deletions in between use the unlocked call.
    LockObjectRegistry();
    // Unreached game objects go first together with their components, so the object list taken
    // next no longer contains either.
    for (int instanceID : gameObjects)
    {
        Object* object = Object::InstanceIDToLoadedObject(instanceID);
        if (object && !IsReachable(*object))
            DeleteGameObjectWithComponents(*static_cast<GameObject*>(object));
    }

    std::vector<int> behaviours;
    std::vector<int> rebuilds;
    std::vector<int> unused;
    objects.clear();
    Object::FindObjectsDerivedFrom(Object::kClassID, &objects, false);
    for (Object* object : objects)
    {
        if (IsScriptBehaviour(*object))
        {
            auto* behaviour = static_cast<Behaviour*>(object);
            // A script component without a game object needs its own list, because it is given a
            // say before it is deleted.
            if (!behaviour->GetGameObjectPtr() && !IsReachable(*object))
            {
                behaviours.push_back(object->GetInstanceID());
                continue;
            }
            // The managed instances are recreated in this loop and the data is read back in a
            // later one, so all of them exist before the first reread.
            if (object->GetCollectorMarks() & kCollectorLostWrapper)
            {
                rebuilds.push_back(object->GetInstanceID());
                if (behaviour->GetGameObjectPtr())
                    host.RecreateManagedInstance(*behaviour);
                continue;
            }
        }
        if (IsReachable(*object))
            continue;
        // Unreached game objects were deleted above, so one turning up here breaks that rule. It
        // is reported and kept.
        if (object->IsDerivedFrom(GameObject::kClassID))
        {
            ErrorString("Marking game object for unloading BUG");
            continue;
        }
        unused.push_back(object->GetInstanceID());
    }

    for (int instanceID : behaviours)
    {
        Object* object = Object::InstanceIDToLoadedObject(instanceID);
        if (!object)
            continue;
        if (debugMode > 1)
            LogUnloading(*object);
        auto* behaviour = static_cast<Behaviour*>(object);
        // With no managed instance or no script there is nobody to ask and the object is deleted.
        // Otherwise the host decides, and an answer of false leaves it loaded.
        if (!host.HasManagedInstance(*behaviour) || !host.GetComponentScript(*behaviour) ||
            host.DisableBeforeUnload(*behaviour))
            DeleteObjectUnlocked(object);
    }
    for (int instanceID : rebuilds)
    {
        Object* object = PPtr<Object>::FromInstanceID(instanceID).Get();
        if (!object)
            continue;
        // On a game object the component stays and gets its file data back. Without one it is
        // deleted and is loaded again at the next reference.
        if (static_cast<Behaviour*>(object)->GetGameObjectPtr())
            GetPersistentManager().RereadObjectFromFile(object);
        else
            DeleteObjectUnlocked(object);
    }
    for (int instanceID : unused)
    {
        Object* object = Object::InstanceIDToLoadedObject(instanceID);
        // Tested again because the deletions and host calls above may have removed the object or
        // changed its flags since it was listed.
        if (!object || IsReachable(*object) || (object->GetObjectFlags() & kHideFlagsDontSave))
            continue;
        if (debugMode > 1)
            LogUnloading(*object);
        DeleteObjectUnlocked(object);
    }

    if (debugMode > 0)
        PrintOverview();
    if (PersistentManager* persistent = GetPersistentManagerPtr())
        persistent->UnloadUnusedStreams();
    UnlockObjectRegistry();

    const int countAfter = Object::GetLoadedObjectCount();
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    LogString(FormatString("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d. "
                           "Operation took %f ms.\n",
                           countBefore - countAfter, countAfter, milliseconds));
}
