/*
 * Builds trees of type nodes from serialization transfers and checks each tree's names, types,
 * sizes, indices, flags and offsets. Small structs go through DescribeField, while game objects
 * and transforms go through GenerateTypeTree; the results are compared as a text dump or looked up
 * by dotted path. Nodes appear in the order a Transfer function visits its fields, so the expected
 * strings and indices depend on that order. The last test uses no tree: it checks the global
 * rename tables, which keep their content from one registration to the next.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
// Describes one value straight into root. The node for "value" is root itself, so a struct's
// fields become root's direct children and lookups need no "value." prefix.
template <class T>
void DescribeField(T& value, TypeTree& root, int options = 0, int metaFlags = 0)
{
    TypeTreeTransfer transfer(root, options, nullptr, 0);
    transfer.Transfer(value, "value", metaFlags);
}

// A struct of fixed size: three floats of 4 bytes give 12. It also serves as the nested field in
// the two structs below.
struct ThreeFloats
{
    ORVEX_DECLARE_SERIALIZE(ThreeFloats)
    float a = 0, b = 0, c = 0;
};

template <class TransferFunction>
void ThreeFloats::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(a, "a");
    transfer.Transfer(b, "b");
    transfer.Transfer(c, "c");
}

// Puts a variable-sized field between fixed-sized ones, so a test can tell whether the array
// affects its parent, its later siblings or both.
struct FloatsAroundAVector
{
    ORVEX_DECLARE_SERIALIZE(FloatsAroundAVector)
    float a = 0;
    std::vector<int> values;
    ThreeFloats inner;
};

template <class TransferFunction>
void FloatsAroundAVector::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(a, "a");
    transfer.Transfer(values, "values");
    transfer.Transfer(inner, "inner");
}

struct HiddenThenShown
{
    ORVEX_DECLARE_SERIALIZE(HiddenThenShown)
    ThreeFloats hidden;
    float shown = 0;
};

template <class TransferFunction>
void HiddenThenShown::Transfer(TransferFunction& transfer)
{
    // The flag is given for the struct as a whole. ThreeFloats passes no flags for a, b and c, so
    // whatever they show of it comes from this node.
    transfer.Transfer(hidden, "hidden", kNoIndexFlag);
    transfer.Transfer(shown, "shown");
}

enum TypeTreeTestEnum
{
    kTypeTreeTestValue = 1,
};

// One field for each kind of type whose reported name matters. The expected list in the test
// follows the order of the Transfer calls, so a new field must be added at the same place in both.
struct NamedTypes
{
    ORVEX_DECLARE_SERIALIZE(NamedTypes)
    int sint = 0;
    int plainInt = 0;
    unsigned int uint = 0;
    unsigned int plainUnsigned = 0;
    TypeTreeTestEnum enumeration = kTypeTreeTestValue;
    UInt16 u16 = 0;
    UInt8 u8 = 0;
    char c = 0;
    bool b = false;
    Vector2f v2;
    Quaternionf q;
    ColorRGBAf color;
    ColorRGBA32 color32;
    Rectf rect;
    AABB box;
    LabelledString<kMemSTL> text;
    dynamic_array<float> floats;
    PPtr<Object> object;
    LazyPPtr<Transform> transform;
    std::vector<UInt8> raw;
};

template <class TransferFunction>
void NamedTypes::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(sint, "sint");
    // The type string replaces the name the tree would give by itself. A plain int is reported as
    // SInt32, and with the string it becomes "int"; the size stays 4 either way.
    transfer.TransferWithTypeString(plainInt, "plainInt", "int");
    transfer.Transfer(uint, "uint");
    transfer.TransferWithTypeString(plainUnsigned, "plainUnsigned", "unsigned int");
    // An enum is reported as "int", neither under its own name nor as SInt32.
    transfer.Transfer(enumeration, "enumeration");
    transfer.Transfer(u16, "u16");
    transfer.Transfer(u8, "u8");
    transfer.Transfer(c, "c");
    transfer.Transfer(b, "b");
    transfer.Transfer(v2, "v2");
    transfer.Transfer(q, "q");
    transfer.Transfer(color, "color");
    // Shares the type name ColorRGBA with the float colour above. The size tells them apart: 4
    // bytes in a single UInt32 child here, 16 bytes there.
    transfer.Transfer(color32, "color32");
    transfer.Transfer(rect, "rect");
    transfer.Transfer(box, "box");
    transfer.Transfer(text, "text");
    transfer.Transfer(floats, "floats");
    transfer.Transfer(object, "object");
    // The lazy pointer has the same type name form and size as a PPtr, so the tree does not show
    // which of the two the field uses.
    transfer.Transfer(transform, "transform");
    // Written as TypelessData instead of vector, with the bytes in a child named "data" directly
    // below the node, where a vector has an Array node in between.
    transfer.TransferTypeless(raw, "raw");
}
} // namespace

TEST(TypeTreeTest, GameObjectTree)
{
    GameObject* gameObject = NewTestGameObject("Tree");
    TypeTree root;
    GenerateTypeTree(*gameObject, root);
    // Indices count depth first, a parent before its children. A size is the sum of the children,
    // as in pair: 4 + 8 = 12. A size of -1 marks variable length and spreads to the ancestors,
    // here from both Array nodes up to Base. The flags 0x10041 on m_Component reach all its
    // descendants, but the 0x4000 bit on m_Name stops at its Array, whose children show 0x1.
    EXPECT_EQ(DumpTypeTree(root),
              "Base (GameObject) size -1 index 0 flags 0x8000 version 3\n"
              "  m_Component (vector) size -1 index 1 flags 0x10041\n"
              "    Array (Array) size -1 index 2 flags 0x10041 array\n"
              "      size (SInt32) size 4 index 3 flags 0x10041\n"
              "      data (pair) size 12 index 4 flags 0x10041\n"
              "        first (SInt32) size 4 index 5 flags 0x10041\n"
              "        second (PPtr<Component>) size 8 index 6 flags 0x10041\n"
              "          m_FileID (SInt32) size 4 index 7 flags 0x10041\n"
              "          m_PathID (SInt32) size 4 index 8 flags 0x10041\n"
              "  m_Layer (UInt32) size 4 index 9 flags 0x0\n"
              "  m_Name (string) size -1 index 10 flags 0xc000\n"
              "    Array (Array) size -1 index 11 flags 0x4001 array\n"
              "      size (SInt32) size 4 index 12 flags 0x1\n"
              "      data (char) size 1 index 13 flags 0x1\n"
              "  m_Tag (UInt16) size 2 index 14 flags 0x0\n"
              "  m_IsActive (UInt8) size 1 index 15 flags 0x0\n");
    DestroyTestGameObject(gameObject);
}

TEST(TypeTreeTest, TransformTreeWithFieldOffsets)
{
    GameObject* gameObject = NewTestGameObject("Tree");
    Transform& transform = gameObject->GetComponent<Transform>();
    TypeTree root;
    GenerateTypeTree(transform, root);
    // Base is variable only because of m_Children; m_Father comes after that array and still
    // reports 8. The flags of a vector or quaternion are repeated on its float components.
    EXPECT_EQ(DumpTypeTree(root),
              "Base (Transform) size -1 index 0 flags 0x0\n"
              "  m_GameObject (PPtr<GameObject>) size 8 index 1 flags 0x10041\n"
              "    m_FileID (SInt32) size 4 index 2 flags 0x10041\n"
              "    m_PathID (SInt32) size 4 index 3 flags 0x10041\n"
              "  m_LocalRotation (Quaternionf) size 16 index 4 flags 0x800\n"
              "    x (float) size 4 index 5 flags 0x800\n"
              "    y (float) size 4 index 6 flags 0x800\n"
              "    z (float) size 4 index 7 flags 0x800\n"
              "    w (float) size 4 index 8 flags 0x800\n"
              "  m_LocalPosition (Vector3f) size 12 index 9 flags 0x200800\n"
              "    x (float) size 4 index 10 flags 0x200800\n"
              "    y (float) size 4 index 11 flags 0x200800\n"
              "    z (float) size 4 index 12 flags 0x200800\n"
              "  m_LocalScale (Vector3f) size 12 index 13 flags 0x200800\n"
              "    x (float) size 4 index 14 flags 0x200800\n"
              "    y (float) size 4 index 15 flags 0x200800\n"
              "    z (float) size 4 index 16 flags 0x200800\n"
              "  m_Children (vector) size -1 index 17 flags 0x10041\n"
              "    Array (Array) size -1 index 18 flags 0x10041 array\n"
              "      size (SInt32) size 4 index 19 flags 0x10041\n"
              "      data (PPtr<Transform>) size 8 index 20 flags 0x10041\n"
              "        m_FileID (SInt32) size 4 index 21 flags 0x10041\n"
              "        m_PathID (SInt32) size 4 index 22 flags 0x10041\n"
              "  m_Father (PPtr<Transform>) size 8 index 23 flags 0x10001\n"
              "    m_FileID (SInt32) size 4 index 24 flags 0x10001\n"
              "    m_PathID (SInt32) size 4 index 25 flags 0x10001\n");

    const TypeTree* x = FindTypeTreeChild(root, "m_LocalPosition.x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->m_Type, "float");
    // Offsets count from the Object base, so the pointer is converted to Object first. The char
    // pointers make the subtraction below a distance in bytes.
    const char* object = reinterpret_cast<const char*>(static_cast<Object*>(&transform));
    const char* position = reinterpret_cast<const char*>(&transform.GetLocalPosition());
    // The node points at the live member, not at a copy. As x is the first float of the position,
    // its offset equals that of the whole vector.
    EXPECT_EQ(x->m_DirectPtr, &transform.GetLocalPosition().x);
    EXPECT_EQ(x->m_ByteOffset, position - object);
    EXPECT_EQ(root.m_ByteOffset, 0);
    // The element count is produced during the transfer and has no address inside the transform,
    // so its offset is -1.
    EXPECT_EQ(FindTypeTreeChild(root, "m_Children.Array.size")->m_ByteOffset, -1) << "not a field of the object";

    // A lookup must match whole names at each step. The three misses are a mere prefix of a name,
    // a step below a leaf, and a component that exists in the rotation but not in the position.
    EXPECT_EQ(FindTypeTreeChild(root, "m_LocalPos"), nullptr);
    EXPECT_EQ(FindTypeTreeChild(root, "m_LocalPosition.x.y"), nullptr);
    EXPECT_EQ(FindTypeTreeChild(root, "m_LocalPosition.w"), nullptr);
    DestroyTestGameObject(gameObject);
}

TEST(TypeTreeTest, TypeNamesAndSizesOfTheFieldKinds)
{
    NamedTypes value;
    TypeTree root;
    DescribeField(value, root);
    std::vector<std::string> lines;
    // Only direct children are listed, so each field gives one line however deep its own subtree
    // is.
    for (const TypeTree& child : root.m_Children)
        lines.push_back(child.m_Name + " " + child.m_Type + " " + std::to_string(child.m_ByteSize));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "sint SInt32 4", "plainInt int 4", "uint UInt32 4", "plainUnsigned unsigned int 4",
                         "enumeration int 4", "u16 UInt16 2", "u8 UInt8 1", "c char 1", "b bool 1",
                         "v2 Vector2f 8", "q Quaternionf 16", "color ColorRGBA 16", "color32 ColorRGBA 4",
                         "rect Rectf 16", "box AABB 24", "text string -1", "floats vector -1",
                         "object PPtr<Object> 8", "transform PPtr<Transform> 8", "raw TypelessData -1"}));
    EXPECT_EQ(FindTypeTreeChild(root, "color32.rgba")->m_Type, "UInt32");
    // Compares the whole flag word, so any additional bit on this node would fail too.
    EXPECT_EQ(FindTypeTreeChild(root, "box.m_Extent")->m_MetaFlag, kVectorTypeFlag);
    EXPECT_EQ(FindTypeTreeChild(root, "raw.data")->m_Type, "UInt8");
    EXPECT_EQ(FindTypeTreeChild(root, "raw")->m_MetaFlag, kAlignBytesFlag) << "a raw block aligns after itself";
    // The alignment flag on raw is noted on its parent as well, under a separate bit. The mask
    // leaves the root's other bits out of the check.
    EXPECT_EQ(root.m_MetaFlag & kAnyChildUsesAlignBytesFlag, kAnyChildUsesAlignBytesFlag);
}

TEST(TypeTreeTest, ByteSizeIsTheSumOfTheChildrenUntilAnArrayMakesItVariable)
{
    ThreeFloats plain;
    TypeTree plainRoot;
    DescribeField(plain, plainRoot);
    EXPECT_EQ(plainRoot.m_ByteSize, 12);

    FloatsAroundAVector withVector;
    TypeTree vectorRoot;
    DescribeField(withVector, vectorRoot);
    // The float and the inner struct have known sizes, 4 + 12 = 16, but no partial sum is
    // reported: one variable child makes the whole parent -1.
    EXPECT_EQ(vectorRoot.m_ByteSize, -1);
    EXPECT_EQ(FindTypeTreeChild(vectorRoot, "inner")->m_ByteSize, 12) << "siblings after the array keep their size";
}

TEST(TypeTreeTest, NodesFlaggedNoIndexAreSkippedOnlyWhenTheOptionAsks)
{
    HiddenThenShown value;
    TypeTree numbered;
    DescribeField(value, numbered);
    EXPECT_EQ(FindTypeTreeChild(numbered, "hidden")->m_Index, 1);
    // Without the option the flag has no effect on numbering: root is 0, hidden 1, its three
    // floats 2 to 4, and shown 5.
    EXPECT_EQ(FindTypeTreeChild(numbered, "shown")->m_Index, 5);

    TypeTree skipping;
    DescribeField(value, skipping, kTransferNoIndexForFlaggedNodes);
    EXPECT_EQ(FindTypeTreeChild(skipping, "hidden")->m_Index, -1);
    EXPECT_EQ(FindTypeTreeChild(skipping, "hidden.a")->m_Index, -1) << "children inherit the flag";
    // Skipped nodes use up no numbers, so shown follows directly after the root's 0.
    EXPECT_EQ(FindTypeTreeChild(skipping, "shown")->m_Index, 1);
}

TEST(TypeTreeTest, GeneratingAgainStartsFromAFreshRoot)
{
    GameObject* gameObject = NewTestGameObject("Again");
    TypeTree root;
    GenerateTypeTree(gameObject->GetComponent<Transform>(), root);
    // Reuses the root that already holds the transform's tree. If the old children stayed, the
    // count below would exceed the game object's five fields: m_Component, m_Layer, m_Name, m_Tag
    // and m_IsActive.
    GenerateTypeTree(*gameObject, root);
    EXPECT_EQ(root.m_Type, "GameObject");
    EXPECT_EQ(root.m_Children.size(), 5u);
    EXPECT_EQ(root.m_Father, nullptr);
    DestroyTestGameObject(gameObject);
}

TEST(NameConversionTest, RenamesAreKeptOncePerPair)
{
    // Registers once before counting, so the counts include the defaults whether or not something
    // registered them earlier in the process.
    RegisterDefaultNameConversions();
    const size_t fieldCount = GetFieldRenames().size();
    const size_t typeCount = GetTypeRenames().size();
    RegisterDefaultNameConversions();
    // This pair is repeated by hand with the old name before the new one. The number of entries
    // must stay the same.
    RegisterFieldRename("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    EXPECT_EQ(GetFieldRenames().size(), fieldCount);
    EXPECT_EQ(GetTypeRenames().size(), typeCount);

    // Field renames are keyed by class and current name, and the value is the set of old names, so
    // one field can have had several.
    const auto& oldNames = GetFieldRenames().at({"SkinnedMeshRenderer", "m_Mesh"});
    EXPECT_EQ(oldNames, (std::set<std::string>{"m_LodMesh"}));
    // Type renames are looked up by old and new name together. One old type may therefore lead to
    // several new ones, as FileTexture does here.
    EXPECT_EQ(GetTypeRenames().count({"PPtr<FileTexture>", "PPtr<Texture>"}), 1u);
    EXPECT_EQ(GetTypeRenames().count({"PPtr<FileTexture>", "PPtr<Texture2D>"}), 1u);
}
