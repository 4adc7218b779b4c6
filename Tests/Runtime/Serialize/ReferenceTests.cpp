/*
 * Checks how references between objects are collected, remapped and copied through the transfer
 * functions. Each operation visits an object's fields through the same Transfer templates, and the
 * flags given with a field decide how its reference is treated. A holder class lets the tests
 * choose those flags, and a recording functor shows which references were visited, in what order
 * and with which flags. The last test writes game objects and transforms to memory and compares
 * the copies read back with their sources.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

// An object with one reference whose meta flags the test chooses, and a list
// of references that are always followed.
class ReferenceHolder : public EditorExtension
{
    ORVEX_DECLARE_OBJECT(ReferenceHolder, EditorExtension, 211)
public:
    ReferenceHolder(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        // The flags are read from the member at the time of the transfer and are not stored
        // themselves, so a test has to set them before it starts one.
        transfer.Transfer(m_Target, "m_Target", m_TargetFlags);
        transfer.Transfer(m_Others, "m_Others", kFollowReferenceFlag);
    }

    PPtr<Object> m_Target;
    int m_TargetFlags = kFollowReferenceFlag;
    std::vector<PPtr<Object>> m_Others;
};

ORVEX_IMPLEMENT_OBJECT(ReferenceHolder)

namespace
{
[[maybe_unused]] const bool s_ReferenceHolderRegistered = AddObjectModelTestClass(&ReferenceHolder::RegisterClass);

ReferenceHolder* NewHolder()
{
    return static_cast<ReferenceHolder*>(
        Object::Produce(ReferenceHolder::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// Records every reference it is shown and answers from a table.
class MappingFunctor : public GenerateIDFunctor
{
public:
    int GenerateInstanceID(int oldInstanceID, int metaFlags) override
    {
        // The call is recorded before the lookup, so references without an entry in the table are
        // seen too. They get their own ID back, which makes an empty table an identity mapping.
        seen.push_back({oldInstanceID, metaFlags});
        auto found = map.find(oldInstanceID);
        return found == map.end() ? oldInstanceID : found->second;
    }

    std::map<int, int> map;
    std::vector<std::pair<int, int>> seen;
};

Transform& TransformOf(GameObject* gameObject)
{
    return gameObject->GetComponent<Transform>();
}

// Reads the bytes into a fresh object of the source's class.
Object* ReadCopy(Object& source, const std::vector<uint8_t>& bytes, int options)
{
    Object* copy = Object::Produce(source.GetClassIDVirtual(), 0, kMemBaseObject, kCreateObjectDefault);
    // The bytes are split into blocks of 256, and the reader must be given the same block size to
    // find its way through them.
    BlockStream stream(bytes, 256);
    MemoryCacherReadBlocks reader(stream.GetBlocks(), stream.GetLength(), 256);
    // The options have to be those the bytes were written with. They decide which fields are in
    // the stream, and reading with others would take one field's bytes for another's.
    ReadTransfer transfer(options);
    transfer.GetCache().Begin(reader, 0, bytes.size());
    copy->VirtualTransfer(transfer);
    // Ending exactly at the last byte shows that reading used the same layout as writing. The
    // non-fatal form is used because fatal assertions need a function that returns void.
    EXPECT_EQ(transfer.GetCache().End(), bytes.size());
    return copy;
}
} // namespace

TEST(CollectReferencedObjectsTest, FollowsOnlyReferencesFlaggedToBeFollowed)
{
    struct Case
    {
        const char* what;
        int targetFlags;
        bool targetIsSelf;
        size_t expectedCount;
    };
    // The counts include the starting object itself: a followed target makes 2, and an ignored one
    // leaves 1. With a reference to itself, the collection must also come to an end instead of
    // visiting the holder again.
    const Case cases[] = {
        {"followed reference", kFollowReferenceFlag, false, 2},
        {"reference without the flag", 0, false, 1},
        {"other flags alone", 0x10001, false, 1},
        {"reference to itself", kFollowReferenceFlag, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ReferenceHolder* holder = NewHolder();
        ReferenceHolder* target = NewHolder();
        holder->m_TargetFlags = c.targetFlags;
        holder->m_Target = c.targetIsSelf ? holder : target;
        std::set<int> collected;
        CollectReferencedObjects(*holder, collected);
        EXPECT_EQ(collected.size(), c.expectedCount);
        EXPECT_EQ(collected.count(holder->GetInstanceID()), 1u);
        DeleteObject(holder);
        DeleteObject(target);
    }
}

TEST(CollectReferencedObjectsTest, TransformGathersItsSubtreeButNotItsFather)
{
    GameObject* root = NewTestGameObject("Root");
    GameObject* middle = NewTestGameObject("Middle");
    GameObject* leaf = NewTestGameObject("Leaf");
    TransformOf(middle).SetParent(&TransformOf(root), Transform::kLocalPoseStays);
    TransformOf(leaf).SetParent(&TransformOf(middle), Transform::kLocalPoseStays);

    std::set<int> collected;
    CollectReferencedObjects(TransformOf(middle), collected);
    // Starting in the middle separates the two directions: the leaf below is reached through the
    // children, while the root above must stay out although the transform refers to it.
    EXPECT_EQ(collected, (std::set<int>{middle->GetInstanceID(), TransformOf(middle).GetInstanceID(),
                                        leaf->GetInstanceID(), TransformOf(leaf).GetInstanceID()}));
    DestroyTestGameObject(root);
}

TEST(PPtrRemapTransferTest, FunctorSeesEveryReferenceUnderItsFieldFlags)
{
    GameObject* root = NewTestGameObject("Root");
    GameObject* child = NewTestGameObject("Child");
    Transform& rootTransform = TransformOf(root);
    TransformOf(child).SetParent(&rootTransform, Transform::kLocalPoseStays);

    MappingFunctor functor;
    PPtrRemapTransfer transfer(0, false);
    transfer.SetGenerateIDFunctor(&functor);
    rootTransform.VirtualTransfer(transfer);
    // The fields come in the order game object, children, father. The first two carry the follow
    // flag 0x40 on top of 0x10001, while the father has 0x10001 alone, which is why collecting
    // never climbs. The root has no father, and that null reference is still shown, as ID 0.
    EXPECT_EQ(functor.seen, (std::vector<std::pair<int, int>>{{root->GetInstanceID(), 0x10041},
                                                              {TransformOf(child).GetInstanceID(), 0x10041},
                                                              {0, 0x10001}}));
    EXPECT_EQ(transfer.GetFieldFlags(), 0) << "every push was popped";

    // Cloning leaves the hierarchy links to itself.
    MappingFunctor cloning;
    PPtrRemapTransfer cloneTransfer(kTransferSkipHierarchyLinks, true);
    cloneTransfer.SetGenerateIDFunctor(&cloning);
    rootTransform.VirtualTransfer(cloneTransfer);
    root->VirtualTransfer(cloneTransfer);
    EXPECT_TRUE(cloning.seen.empty());
    DestroyTestGameObject(root);
}

TEST(PPtrRemapTransferTest, WriteBackStoresTheFunctorsAnswers)
{
    ReferenceHolder* holder = NewHolder();
    ReferenceHolder* replacement = NewHolder();
    // These negative IDs belong to no object made here. Remapping works on the numbers, so the
    // references are never resolved.
    holder->m_Target = PPtr<Object>::FromInstanceID(-4000);
    holder->m_TargetFlags = 0;
    holder->m_Others = {PPtr<Object>::FromInstanceID(-4002), PPtr<Object>::FromInstanceID(-4004)};

    MappingFunctor functor;
    // The entry for -4002 is left out on purpose, to show that an ID the functor returns unchanged
    // also stays as it was in the list.
    functor.map = {{-4000, replacement->GetInstanceID()}, {-4004, -6}};
    PPtrRemapTransfer readOnly(0, false);
    readOnly.SetGenerateIDFunctor(&functor);
    holder->VirtualTransfer(readOnly);
    EXPECT_EQ(holder->m_Target.GetInstanceID(), -4000) << "without write-back nothing changes";

    // The read-only pass also recorded its references, so the list is emptied before the second
    // pass is compared.
    functor.seen.clear();
    PPtrRemapTransfer writing(0, true);
    writing.SetGenerateIDFunctor(&functor);
    writing.SetCallerFieldFlags(0x100);
    holder->VirtualTransfer(writing);
    EXPECT_EQ(holder->m_Target.GetInstanceID(), replacement->GetInstanceID());
    EXPECT_EQ(holder->m_Others[0].GetInstanceID(), -4002);
    EXPECT_EQ(holder->m_Others[1].GetInstanceID(), -6);
    // The target has no flags of its own and shows the caller's 0x100 alone. The list adds its
    // follow flag, and 0x100 | 0x40 gives 0x140.
    EXPECT_EQ(functor.seen, (std::vector<std::pair<int, int>>{{-4000, 0x100}, {-4002, 0x140}, {-4004, 0x140}}))
        << "the caller's flags are pushed around the object's fields";

    // A lazy reference is stored back unresolved.
    GameObject* gameObject = NewTestGameObject("Lazy");
    Component* transform = &TransformOf(gameObject);
    MappingFunctor identity;
    PPtrRemapTransfer lazyWriting(0, true);
    lazyWriting.SetGenerateIDFunctor(&identity);
    gameObject->VirtualTransfer(lazyWriting);
    // The raw word is taken before Get is called, so it shows what the write-back stored and not
    // the result of resolving it.
    const uintptr_t word = gameObject->GetComponentContainer()[0].second.GetRawWord();
    // The low bit marks a word that holds an ID and not a pointer. The cast through uint32_t keeps
    // a negative ID from being sign-extended: -6 becomes 0xFFFFFFFA, and 0xFFFFFFFB with the mark.
    EXPECT_EQ(word, static_cast<uintptr_t>(static_cast<uint32_t>(transform->GetInstanceID())) | 1u);
    EXPECT_EQ(gameObject->GetComponentContainer()[0].second.Get(), transform);

    DestroyTestGameObject(gameObject);
    DeleteObject(holder);
    DeleteObject(replacement);
}

TEST(HierarchyTransferTest, GameObjectsAndTransformsReadBackEqualInMemory)
{
    GameObject* parent = NewTestGameObject("Parent");
    GameObject* child = NewTestGameObject("Child");
    parent->SetLayer(5);
    parent->SetTag(3);
    Transform& parentTransform = TransformOf(parent);
    Transform& childTransform = TransformOf(child);
    childTransform.SetParent(&parentTransform, Transform::kLocalPoseStays);
    // The rotation has unit length, as 0.36 + 0.64 = 1. The values differ from the defaults, so a
    // field that was not read would show up.
    childTransform.SetLocalTRS(Vector3f(1, 2, 3), Quaternionf(0, 0.6f, 0, 0.8f), Vector3f(2, 2, 2));

    // The two sources complement each other: the parent has a child but no father, and the child
    // has a father but no children.
    for (GameObject* source : {parent, child})
    {
        SCOPED_TRACE(source->GetName());
        std::vector<uint8_t> bytes;
        WriteObjectToBytes(*source, 0, bytes);
        auto* copy = static_cast<GameObject*>(ReadCopy(*source, bytes, 0));
        EXPECT_STREQ(copy->GetName(), source->GetName());
        EXPECT_EQ(copy->GetLayer(), source->GetLayer());
        EXPECT_EQ(copy->GetTag(), source->GetTag());
        EXPECT_TRUE(copy->IsActive());
        ASSERT_EQ(copy->GetComponentCount(), source->GetComponentCount());
        EXPECT_EQ(copy->GetComponentClassIDAtIndex(0), Transform::kClassID);
        EXPECT_EQ(copy->GetComponentContainer()[0].second.GetInstanceID(), TransformOf(source).GetInstanceID());
        DeleteObject(copy);

        Transform& sourceTransform = TransformOf(source);
        WriteObjectToBytes(sourceTransform, 0, bytes);
        auto* transformCopy = static_cast<Transform*>(ReadCopy(sourceTransform, bytes, 0));
        EXPECT_EQ(transformCopy->GetLocalPosition(), sourceTransform.GetLocalPosition());
        EXPECT_EQ(transformCopy->GetLocalRotation(), sourceTransform.GetLocalRotation());
        EXPECT_EQ(transformCopy->GetLocalScale(), sourceTransform.GetLocalScale());
        EXPECT_EQ(transformCopy->GetLocalScaleKind(), sourceTransform.GetLocalScaleKind());
        // The stream holds IDs, and the originals are still in memory. The copy's links therefore
        // lead to the source's own game object, father and children, not to copies of them.
        EXPECT_EQ(transformCopy->GetGameObjectPtr(), source);
        EXPECT_EQ(transformCopy->GetParent(), sourceTransform.GetParent());
        ASSERT_EQ(transformCopy->GetChildrenCount(), sourceTransform.GetChildrenCount());
        for (int i = 0; i < sourceTransform.GetChildrenCount(); ++i)
            EXPECT_EQ(&transformCopy->GetChild(i), &sourceTransform.GetChild(i));
        DeleteObject(transformCopy);
    }

    // Cloning's options leave the links out of the stream altogether.
    std::vector<uint8_t> bytes;
    WriteObjectToBytes(parentTransform, kTransferSkipHierarchyLinks, bytes);
    // What remains is the rotation with four floats and the position and scale with three each, 16
    // + 12 + 12 = 40 bytes. Even an empty child list or a null reference would add to that.
    EXPECT_EQ(bytes.size(), 16u + 12u + 12u);
    auto* linkless = static_cast<Transform*>(ReadCopy(parentTransform, bytes, kTransferSkipHierarchyLinks));
    EXPECT_EQ(linkless->GetChildrenCount(), 0);
    EXPECT_EQ(linkless->GetGameObjectPtr(), nullptr);
    DeleteObject(linkless);
    DestroyTestGameObject(parent);
}
