/*
 * Copies objects in stages that share one table of source and copy IDs. First the empty copies are
 * made and linked into a hierarchy, then each source is written to memory, read into its copy and
 * has its references remapped, and last the copies are awakened. All copies must exist and the
 * table must be sorted before the first remap, or references within the set would still name the
 * sources. Callers may place or rename the copies between filling and awakening.
 */
#include "Runtime/Misc/ObjectCloning.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/FileCache.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
constexpr size_t kCloneRemapTableReserve = 64;
// Writer and reader must use the same size, since the reader finds a position by counting through
// the writer's blocks.
constexpr size_t kCloneBlockSize = BlockMemoryCacheWriter::kDefaultBlockSize;
// Tells a class's write transfer that it runs for a copy, not for a file.
void* const kCloneWriteUserData = reinterpret_cast<void*>(static_cast<intptr_t>(-2));

bool ComparePairSource(const TempRemapTable::Pair& pair, int sourceInstanceID)
{
    return pair.first < sourceInstanceID;
}

Object* ResolveObject(int instanceID)
{
    return PPtr<Object>::FromInstanceID(instanceID).Get();
}

// Makes an object of the same class without the source's data. Null means it could not be made,
// and callers then leave it out.
Object* CloneObjectShell(Object& object)
{
    Object* clone = Object::Produce(object.GetClassIDVirtual(), 0, kMemBaseObject, kCreateObjectDefault);
    if (!clone || !object.IsDerivedFrom(kScriptComponentClassID))
        return clone;
    // The copy's managed part must exist before its data is read.
    ScriptHost& host = GetService<ScriptHost>();
    Object* script = host.GetComponentScript(static_cast<Component&>(object));
    host.SetComponentScript(*static_cast<Component*>(clone), script ? script->GetInstanceID() : 0);
    return clone;
}

// The hierarchy links of the copies are made here; the copy transfers skip them.
GameObject* CloneGameObjectHierarchy(GameObject& gameObject, Transform* transform, TempRemapTable& table)
{
    auto* clone = static_cast<GameObject*>(CloneObjectShell(gameObject));
    if (!clone)
        return nullptr;
    table.Append(gameObject.GetInstanceID(), clone->GetInstanceID());

    GameObject::ComponentContainer& components = clone->GetComponentContainer();
    components.reserve(gameObject.GetComponentCount());
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component& component = gameObject.GetComponentAtIndex(i);
        // A component that cannot be made gets no table entry, so references to it from inside the
        // set keep naming the source.
        auto* shell = static_cast<Component*>(CloneObjectShell(component));
        if (!shell)
            continue;
        const int classID = gameObject.GetComponentClassIDAtIndex(i);
        components.push_back(GameObject::ComponentPair(classID, LazyPPtr<Component>(shell)));
        shell->SetGameObjectInternal(clone);
        table.Append(component.GetInstanceID(), shell->GetInstanceID());
    }

    // Without a transform on either side there are no children to follow, and the game object is
    // copied with its components alone.
    Transform* cloneTransform = clone->QueryComponentExact<Transform>();
    if (!transform || !cloneTransform)
        return clone;
    Transform::TransformComList& children = cloneTransform->GetChildrenInternal();
    children.reserve(transform->GetChildrenCount());
    // Recurses once per level of the hierarchy. Links are set in both directions, but only below
    // the top: the top copy's father is not set, so it does not join the source's parent.
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
    {
        Transform& child = transform->GetChild(i);
        GameObject* childClone = CloneGameObjectHierarchy(child.GetGameObject(), &child, table);
        Transform* childTransform = childClone ? childClone->QueryComponentExact<Transform>() : nullptr;
        if (!childTransform)
            continue;
        childTransform->GetFatherInternal() = LazyPPtr<Transform>(cloneTransform);
        children.push_back(LazyPPtr<Transform>(childTransform));
    }
    return clone;
}

// A component stands for its whole game object. One without a game object, like any other kind of
// object, is copied alone.
void CollectAndProduceClonedIsland(Object& source, TempRemapTable& table)
{
    GameObject* root = nullptr;
    if (source.IsDerivedFrom(GameObject::kClassID))
        root = static_cast<GameObject*>(&source);
    else if (source.IsDerivedFrom(Component::kClassID))
        root = static_cast<Component&>(source).GetGameObjectPtr();

    if (root)
        CloneGameObjectHierarchy(*root, root->QueryComponentExact<Transform>(), table);
    else if (Object* clone = CloneObjectShell(source))
        table.Append(source.GetInstanceID(), clone->GetInstanceID());
    // The lookups that follow are binary searches and need the order.
    table.SortBySource();
}

// One writer serves every object: each is written into its blocks from the
// start and read back into its copy at once.
void CopyClonedIsland(const TempRemapTable& table)
{
    BlockMemoryCacheWriter writer(kMemIOTemp, kCloneBlockSize);
    RemapFunctorTempRemapTable functor(table);
    PPtrRemapTransfer remap(kTransferSkipHierarchyLinks, true);
    remap.SetGenerateIDFunctor(&functor);

    for (const TempRemapTable::Pair& pair : table)
    {
        Object* source = ResolveObject(pair.first);
        Object* clone = ResolveObject(pair.second);
        if (!source || !clone)
            continue;

        // Writing and reading use the same flag because both must skip the same fields; otherwise
        // the reader would take bytes for the wrong field.
        WriteTransfer write(kTransferSkipHierarchyLinks, kCloneWriteUserData);
        write.GetCache().Begin(writer);
        source->VirtualTransfer(write);
        write.GetCache().End();

        // Bounds the reader to this object's bytes, as the reused blocks can still hold the end of
        // a longer object before it.
        const size_t length = writer.GetFileLength();
        MemoryCacherReadBlocks reader(writer.GetCacheBlocks(), length, kCloneBlockSize);
        ReadTransfer read(kTransferSkipHierarchyLinks);
        read.GetCache().Begin(reader, 0, length);
        clone->VirtualTransfer(read);
        read.GetCache().End();

        if (clone->IsDerivedFrom(GameObject::kClassID))
            static_cast<GameObject*>(clone)->SetActiveFlagInternal(true);
        // Comes after the read, which has just filled the copy with the source's references. Links
        // to objects outside the set pass through unchanged.
        clone->VirtualTransfer(remap);
    }
}

GameObject* GameObjectOfClone(Object& clone)
{
    if (clone.IsDerivedFrom(GameObject::kClassID))
        return static_cast<GameObject*>(&clone);
    if (clone.IsDerivedFrom(Component::kClassID))
        return static_cast<Component&>(clone).GetGameObjectPtr();
    return nullptr;
}

// The suffix is added each time: a copy of "Crate" is "Crate(Clone)", and a copy of that is
// "Crate(Clone)(Clone)".
void AppendCloneSuffix(Object& clone)
{
    const std::string name = std::string(clone.GetName()) + "(Clone)";
    clone.SetName(name.c_str());
}
} // namespace

TempRemapTable::TempRemapTable()
{
    m_Pairs.reserve(kCloneRemapTableReserve);
}

// Needs a sorted table, so it must not be used between Append and SortBySource. With sources 10
// and 30 present, 20 is placed between them.
void TempRemapTable::Insert(int sourceInstanceID, int cloneInstanceID)
{
    auto place = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), sourceInstanceID, &ComparePairSource);
    if (place != m_Pairs.end() && place->first == sourceInstanceID)
        return;
    m_Pairs.insert(place, Pair(sourceInstanceID, cloneInstanceID));
}

// The sort must be stable for the first appended pair to win: (7,70), (3,30), (7,71) becomes
// (3,30), (7,70).
void TempRemapTable::SortBySource()
{
    std::stable_sort(m_Pairs.begin(), m_Pairs.end(),
                     [](const Pair& a, const Pair& b) { return a.first < b.first; });
    m_Pairs.erase(std::unique(m_Pairs.begin(), m_Pairs.end(),
                              [](const Pair& a, const Pair& b) { return a.first == b.first; }),
                  m_Pairs.end());
}

int TempRemapTable::FindClone(int sourceInstanceID) const
{
    auto found = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), sourceInstanceID, &ComparePairSource);
    return found != m_Pairs.end() && found->first == sourceInstanceID ? found->second : 0;
}

int RemapFunctorTempRemapTable::GenerateInstanceID(int oldInstanceID, int)
{
    const int cloneInstanceID = m_Table.FindClone(oldInstanceID);
    return cloneInstanceID != 0 ? cloneInstanceID : oldInstanceID;
}

// Expects an empty table, since pairs already in it would be filled again too. Returns null if the
// source itself could not be copied, even when others of its set were.
Object* CloneObjectImpl(Object& source, TempRemapTable& remapTable)
{
    CollectAndProduceClonedIsland(source, remapTable);
    CopyClonedIsland(remapTable);
    const int cloneInstanceID = remapTable.FindClone(source.GetInstanceID());
    return cloneInstanceID != 0 ? ResolveObject(cloneInstanceID) : nullptr;
}

// Queues all copies before running any, so the first Awake already finds the flags of the whole
// set cleared.
void AwakeClonedObjects(TempRemapTable& remapTable)
{
    PostLoadQueue queue;
    queue.Reserve(remapTable.Size());
    for (const TempRemapTable::Pair& pair : remapTable)
    {
        Object* clone = ResolveObject(pair.second);
        if (!clone)
            continue;
        clone->SetObjectFlags(0);
        queue.Add(*clone);
    }
    queue.Run(kAfterLoadCreatedInCode);
}

namespace
{
// The copies' Awake and OnEnable run here and may destroy the very copy the
// caller asked for: then there is none to hand back.
Object* AwakeAndReturnClone(Object* clone, TempRemapTable& remapTable)
{
    // The requested copy can be missing while others of its set exist, and those still have to be
    // awakened.
    if (!clone)
    {
        AwakeClonedObjects(remapTable);
        return nullptr;
    }
    // The watch must start before the awakening, as the pointer alone cannot tell whether the copy
    // was destroyed.
    const AliveWatch alive(*clone);
    AwakeClonedObjects(remapTable);
    return alive ? clone : nullptr;
}
} // namespace

Object* CloneObject(Object& source)
{
    TempRemapTable remapTable;
    Object* clone = CloneObjectImpl(source, remapTable);
    // Renamed before awakening, so scripts see the final name in Awake.
    if (clone)
        AppendCloneSuffix(*clone);
    return AwakeAndReturnClone(clone, remapTable);
}

Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation,
                          TempRemapTable& remapTable)
{
    Object* clone = CloneObjectImpl(source, remapTable);
    if (clone)
    {
        AppendCloneSuffix(*clone);
        GameObject* gameObject = GameObjectOfClone(*clone);
        // A copy that has no game object has no place, and position and rotation are ignored.
        if (Transform* transform = gameObject ? gameObject->QueryComponentExact<Transform>() : nullptr)
        {
            transform->SetPosition(position);
            transform->SetRotation(rotation);
        }
    }
    return clone;
}

Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation)
{
    TempRemapTable remapTable;
    Object* clone = InstantiateObject(source, position, rotation, remapTable);
    return AwakeAndReturnClone(clone, remapTable);
}
