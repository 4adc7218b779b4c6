/*
 * Checks how the fields of script objects are chosen, laid out, read back, described and remapped.
 * Most tests fill a managed object, pass it through one of the transfer helpers, and compare the
 * resulting bytes, type tree or second object with values worked out by hand. A transfer can
 * change the object it visits, since null nested objects, lists and curves are created on the way,
 * and several tests rely on that to obtain them. The later tests feed in damaged counts and
 * unsorted curve keys, and the last one reads on a second thread.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <thread>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Tests/Runtime/Mono/ScriptFieldTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
// A game object with its Transform, destroyed with the scope.
class ScopedTarget
{
public:
    explicit ScopedTarget(const char* name) : m_GameObject(NewTestGameObject(name)) {}
    ~ScopedTarget() { DestroyTestGameObject(m_GameObject); }
    Transform& GetTransform() const { return m_GameObject->GetComponent<Transform>(); }
    MonoObject* TransformObject() const { return ObjectToScriptingObject(&GetTransform()); }
    MonoObject* GameObjectObject() const { return ObjectToScriptingObject(m_GameObject); }
    int TransformID() const { return GetTransform().GetInstanceID(); }

private:
    Orvex::GameObject* m_GameObject;
};

// The managed curve keeps the address of its engine curve in its first instance field. The offset
// counts from the start of the object, header included, so the pointer is copied from there. The
// result stays owned by the managed object and must not be deleted.
AnimationCurve* NativeCurve(MonoObject* curveObject)
{
    AnimationCurve* curve = nullptr;
    const int offset = GetFirstInstanceFieldOffset(mono_object_get_class(curveObject));
    std::memcpy(&curve, reinterpret_cast<char*>(curveObject) + offset, sizeof(curve));
    return curve;
}

std::vector<uint8_t> FloatBytes(std::initializer_list<float> values)
{
    std::vector<uint8_t> bytes;
    for (float value : values)
    {
        const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), raw, raw + 4);
    }
    return bytes;
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const std::vector<uint8_t>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Field lookups for a nested object of the instance.
MonoObject* FieldObject(MonoObject* object, const char* name)
{
    // The object must not be null, since its class is looked up first; a null result means that
    // the field itself is null.
    MonoObject* value = nullptr;
    mono_field_get_value(object, mono_class_get_field_from_name(mono_object_get_class(object), name), &value);
    return value;
}

int FieldInt(MonoObject* object, const char* name)
{
    int value = 0;
    mono_field_get_value(object, mono_class_get_field_from_name(mono_object_get_class(object), name), &value);
    return value;
}
} // namespace

// Round trips --------------------------------------------------------------------------

TEST(ScriptFieldTests, EveryFieldKindReadsBackAsWritten)
{
    // Declared before the managed instances, so it is destroyed after them and their references
    // stay valid throughout the test.
    ScopedTarget target("Target");
    ManagedInstance source("KitchenSink");
    source.Call("Fill", {target.TransformObject(), target.GameObjectObject()});
    // This text is the standard for the copies: it is taken before any transfer and compared with
    // what each copy says of itself.
    const std::string written = source.CallString("Describe");

    for (int options : {0, static_cast<int>(kTransferSkipHierarchyLinks)})
    {
        SCOPED_TRACE(options);
        const std::vector<uint8_t> bytes = WriteScriptFields(source.Get(), options);
        ManagedInstance copy("KitchenSink");
        // Small blocks make values and arrays cross block boundaries.
        EXPECT_EQ(bytes.size(), ReadScriptFields(copy.Get(), bytes, options, 16));
        EXPECT_EQ(written, copy.CallString("Describe"));

        // The curve's keys live in the engine object behind the managed one, so they are checked
        // there directly.
        AnimationCurve* curve = NativeCurve(copy.GetObject("curve"));
        ASSERT_NE(nullptr, curve);
        ASSERT_EQ(2, curve->GetKeyCount());
        EXPECT_EQ(0.0f, curve->GetKeys()[0].time);
        EXPECT_EQ(-0.5f, curve->GetKeys()[1].outSlope);
        // The written bytes describe the copy exactly.
        EXPECT_EQ(bytes, WriteScriptFields(copy.Get(), options));
    }
}

TEST(ScriptFieldTests, WorkedExampleGivesItsBytesAndTypeTree)
{
    ScopedTarget target("Target");
    ManagedInstance example("WorkedExample");
    example.Set("count", 7);
    MonoArray* weights = mono_array_new(mono_domain_get(), mono_get_single_class(), 2);
    mono_array_set(weights, float, 0, 0.5f);
    mono_array_set(weights, float, 1, 2.0f);
    example.SetObject("weights", weights);
    example.SetObject("target", target.TransformObject());

    // In memory the reference is the instance ID and a zero.
    const std::vector<uint8_t> expected =
        Concat({Int32Bytes({7, 2}), FloatBytes({0.5f, 2.0f}), Int32Bytes({target.TransformID(), 0})});
    // Everything here is four bytes wide, so there is no padding: count 7, length 2, the floats
    // 0.5 and 2.0, then the two words of the reference, 24 bytes in all.
    EXPECT_EQ(expected, WriteScriptFields(example.Get()));

    TypeTree root;
    DescribeScriptFields(example.Get(), root);
    EXPECT_EQ(DumpScriptTypeTree(root),
              "Base (WorkedExample) size -1 flags 0x0\n"
              "  count (int) size 4 flags 0x800\n"
              "  weights (vector) size -1 flags 0x800\n"
              "    Array (Array) size -1 flags 0x800 array\n"
              "      size (SInt32) size 4 flags 0x800\n"
              "      data (float) size 4 flags 0x800\n"
              "  target (PPtr<$Transform>) size 8 flags 0x800\n"
              "    m_FileID (SInt32) size 4 flags 0x801\n"
              "    m_PathID (SInt32) size 4 flags 0x801\n");
}

TEST(ScriptFieldTests, ValueFieldsTakeTheirEngineTypesInTheTypeTree)
{
    ScopedTarget target("Target");
    ManagedInstance sink("KitchenSink");
    TypeTree root;
    DescribeScriptFields(sink.Get(), root);

    struct Case
    {
        const char* path;
        const char* type;
        int byteSize;
        int version;
    };
    // Paths step from node to node by dots, with Array.data standing for an element. A size of -1
    // marks a node whose length varies, which spreads upwards: outer is -1 because it contains
    // arrays. Fixed sizes add up from their parts, as in matrix, 16 floats of 4 bytes making 64.
    const Case cases[] = {
        {"flag", "UInt8", 1, 1},          {"small", "UInt8", 1, 1},          {"count", "int", 4, 1},
        {"precise", "double", 8, 1},      {"title", "string", -1, 1},        {"smallKind", "UInt8", 1, 1},
        {"wideKind", "int", 4, 1},        {"v4", "Vector4f", 16, 1},         {"matrix", "Matrix4x4f", 64, 1},
        {"matrix.e13", "float", 4, 1},    {"box", "AABB", 24, 1},            {"tint", "ColorRGBA", 16, 1},
        {"tint32", "ColorRGBA", 4, 2},    {"tint32.rgba", "UInt32", 4, 1},   {"mask", "BitField", 4, 2},
        {"curve", "AnimationCurve", -1, 2}, {"curve.m_Curve.Array.data", "Keyframe", 16, 1},
        {"holder", "PPtr<$GameObject>", 8, 1}, {"bytes", "vector", -1, 1},   {"strings.Array.data", "string", -1, 1},
        {"targets.Array.data", "PPtr<$Transform>", 8, 1}, {"intList.Array.data", "int", 4, 1},
        {"outer", "Outer", -1, 1},        {"outer.inners", "Inner", -1, 1},  {"outer.inners.Array.data", "Generic Mono", -1, 1},
        {"outer.innerList.Array.data.target", "PPtr<$Transform>", 8, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        const TypeTree* node = FindTypeTreeChild(root, c.path);
        ASSERT_NE(nullptr, node);
        EXPECT_EQ(c.type, node->m_Type);
        EXPECT_EQ(c.byteSize, node->m_ByteSize);
        EXPECT_EQ(c.version, node->m_Version);
    }
    // The alignment bits are masked out so that the remaining flags can be compared exactly;
    // flag's and bytes' own alignment is checked separately below. Here flag and flags carry 0x100
    // on top of the 0x800 that smallKind has alone.
    EXPECT_EQ(0x900, FindTypeTreeChild(root, "flag")->m_MetaFlag & ~kAlignBytesFlag);
    EXPECT_EQ(0x900, FindTypeTreeChild(root, "flags")->m_MetaFlag & ~kAnyChildUsesAlignBytesFlag);
    EXPECT_EQ(0x800, FindTypeTreeChild(root, "smallKind")->m_MetaFlag & ~kAlignBytesFlag);
    EXPECT_TRUE(FindTypeTreeChild(root, "flag")->m_MetaFlag & kAlignBytesFlag);
    EXPECT_TRUE(FindTypeTreeChild(root, "bytes.Array")->m_MetaFlag & kAlignBytesFlag);
    EXPECT_EQ(0x400801, FindTypeTreeChild(root, "mask.m_Bits")->m_MetaFlag);
}

// Which fields ------------------------------------------------------------------------------

TEST(ScriptFieldTests, OnlyTheAllowedFieldsAreSerializedBaseClassesFirst)
{
    struct Case
    {
        const char* className;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        // A field of a script class is a reference, whatever the class.
        {"SkippedFields", {"shownPrivate", "shownProtected", "self", "last"}},
        {"OpenDerived", {"basePrivate", "basePublic", "derivedPublic"}},
        {"Reordered", {"derivedPublic", "basePublic"}},
        {"NestedHolder", {"link", "chain", "curve", "list", "outer", "inners", "innerList"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.className);
        ManagedInstance instance(c.className);
        TypeTree root;
        LogRecorder log;
        DescribeScriptFields(instance.Get(), root);
        // Comparing the whole lists checks the order as well as the choice of fields, and an
        // unexpected extra field fails too.
        EXPECT_EQ(c.fields, TopFieldNames(root));
    }
}

TEST(ScriptFieldTests, AnEnumOfAnotherWidthIsReportedAtEveryTransferAndLeftOut)
{
    ManagedInstance instance("SkippedFields");
    LogRecorder log;
    const std::vector<uint8_t> bytes = WriteScriptFields(instance.Get());
    EXPECT_EQ(1, log.Count("Unsupported enum type: shortKind"));
    // The recorder spans both transfers: one report from the write here, and a second from the
    // read below, brings the count to 2.
    EXPECT_EQ(1, log.Count("Unsupported enum type: longKinds"));
    // shownPrivate, shownProtected, the reference self and last only.
    EXPECT_EQ(20u, bytes.size());
    // The read leaves out the same fields as the write did, so the bytes still line up without the
    // enums.
    ReadScriptFields(instance.Get(), bytes);
    EXPECT_EQ(2, log.Count("Unsupported enum type: shortKind"));
}

// Layout details -------------------------------------------------------------------------------

TEST(ScriptFieldTests, AnArrayAndAListOfTheSameValuesShareTheirBytes)
{
    ManagedInstance instance("ArrayAndList");
    MonoArray* values = mono_array_new(mono_domain_get(), mono_get_int32_class(), 3);
    for (int i = 0; i < 3; ++i)
        mono_array_set(values, int, i, 10 + i);
    instance.SetObject("asArray", values);
    instance.Set<MonoBoolean>("flag", 1);
    instance.Set("after", 99);
    // A list of capacity 8 holding 3.
    MonoObject* list = instance.GetObject("asList");
    ASSERT_EQ(nullptr, list);
    // This write is made for its side effect: it puts a list object into asList, whose class the
    // test then need not look up.
    WriteScriptFields(instance.Get());
    list = instance.GetObject("asList");
    ASSERT_NE(nullptr, list) << "a null list holds a list after any transfer";
    MonoArray* items = mono_array_new(mono_domain_get(), mono_get_int32_class(), 8);
    for (int i = 0; i < 3; ++i)
        mono_array_set(items, int, i, 10 + i);
    // Filling the list's private fields directly gives it a capacity of 8 with a count of 3. The
    // five spare slots must not reach the bytes.
    mono_field_set_value(list, mono_class_get_field_from_name(mono_object_get_class(list), "_items"), items);
    int size = 3;
    mono_field_set_value(list, mono_class_get_field_from_name(mono_object_get_class(list), "_size"), &size);

    // Count and values take 16 bytes, once for the array and once for the list. The one-byte flag
    // is padded to four so that after starts on a four-byte boundary, giving 40 bytes in total.
    const std::vector<uint8_t> array = Int32Bytes({3, 10, 11, 12});
    const std::vector<uint8_t> expected = Concat({array, array, {1, 0, 0, 0}, Int32Bytes({99})});
    const std::vector<uint8_t> bytes = WriteScriptFields(instance.Get());
    EXPECT_EQ(expected, bytes);

    ManagedInstance copy("ArrayAndList");
    EXPECT_EQ(bytes.size(), ReadScriptFields(copy.Get(), bytes));
    MonoObject* copiedList = copy.GetObject("asList");
    ASSERT_NE(nullptr, copiedList);
    // The list that was read has room for exactly its 3 elements; the capacity of 8 is not carried
    // over.
    EXPECT_EQ(3, GetMonoArrayLength(reinterpret_cast<MonoArray*>(FieldObject(copiedList, "_items"))));
    EXPECT_EQ(3, FieldInt(copiedList, "_size"));

    TypeTree root;
    DescribeScriptFields(instance.Get(), root);
    std::string arrayNode = DumpScriptTypeTree(*FindTypeTreeChild(root, "asArray"));
    std::string listNode = DumpScriptTypeTree(*FindTypeTreeChild(root, "asList"));
    // Each dump starts with the field's name, so cutting at the first space removes asArray and
    // asList and leaves the type, sizes, flags and children to compare.
    EXPECT_EQ(arrayNode.substr(arrayNode.find(' ')), listNode.substr(listNode.find(' ')));
}

TEST(ScriptFieldTests, NullStringsArraysAndReferencesReadBackEmpty)
{
    ManagedInstance source("KitchenSink");
    // Nothing was assigned to the source, so its string, array and object fields are written in
    // their initial state.
    const std::vector<uint8_t> bytes = WriteScriptFields(source.Get());
    ManagedInstance copy("KitchenSink");
    ReadScriptFields(copy.Get(), bytes);
    EXPECT_EQ("", MonoStringToCpp(reinterpret_cast<MonoString*>(copy.GetObject("title"))));
    EXPECT_NE(nullptr, copy.GetObject("title"));
    MonoObject* ints = copy.GetObject("ints");
    ASSERT_NE(nullptr, ints);
    EXPECT_EQ(0, GetMonoArrayLength(reinterpret_cast<MonoArray*>(ints)));
    // An engine reference is the exception: null stays null, whereas strings, arrays, curves and
    // nested objects come back as empty or new objects.
    EXPECT_EQ(nullptr, copy.GetObject("target"));
    EXPECT_NE(nullptr, copy.GetObject("curve"));
    EXPECT_NE(nullptr, copy.GetObject("outer"));
}

TEST(ScriptFieldTests, ADoubleTravelsAsItsEightBytes)
{
    ManagedInstance instance("KitchenSink");
    instance.Set("precise", 1.5);
    instance.Set<MonoBoolean>("flag", 1);
    const std::vector<uint8_t> bytes = WriteScriptFields(instance.Get());
    // flag and its padding, small and its padding, count, ratio, then the double.
    const double value = 1.5;
    std::vector<uint8_t> expected(reinterpret_cast<const uint8_t*>(&value), reinterpret_cast<const uint8_t*>(&value) + 8);
    ASSERT_GE(bytes.size(), 24u);
    EXPECT_EQ((std::vector<uint8_t>{1, 0, 0, 0}), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4));
    // Four slots of four bytes come first, so the double occupies bytes 16 to 23.
    EXPECT_EQ(expected, std::vector<uint8_t>(bytes.begin() + 16, bytes.begin() + 24));
}

// Nested objects ------------------------------------------------------------------------------

TEST(ScriptFieldTests, NullNestedObjectsAndCurvesAreMadeByEveryKindOfTransfer)
{
    TypeTree root;
    ManagedInstance described("NestedHolder");
    // Describing neither reads nor writes any data, yet it has to walk into the nested objects and
    // creates the missing ones to do so.
    DescribeScriptFields(described.Get(), root);
    ManagedInstance remapped("NestedHolder");
    PPtrRemapTransfer remap(0, true);
    // No ID functor is set: this remap serves only to show that it, too, fills in the nulls.
    TransferMonoObject(remap, remapped.Get(), remapped.GetClass());
    for (ManagedInstance* instance : {&described, &remapped})
    {
        EXPECT_NE(nullptr, instance->GetObject("outer"));
        EXPECT_NE(nullptr, instance->GetObject("curve"));
        EXPECT_NE(nullptr, instance->GetObject("list"));
        EXPECT_NE(nullptr, instance->GetObject("innerList"));
        // These two fields take no part in the transfer, so nothing is created for them.
        EXPECT_EQ(nullptr, instance->GetObject("notMarked"));
        EXPECT_EQ(nullptr, instance->GetObject("libraryClass"));
        EXPECT_NE(nullptr, FieldObject(instance->GetObject("outer"), "inner"));
    }
}

TEST(ScriptFieldTests, NestingStopsEightLevelsBelowTheScriptObject)
{
    ManagedInstance holder("NestedHolder");
    WriteScriptFields(holder.Get());
    // chain is depth 1; each next one deeper; depth 8 keeps fields declared
    // before its own next, and stops there.
    MonoObject* chain = holder.GetObject("chain");
    // The loop counts objects, not links: it starts at chain with depth 1 and moves on while a
    // next exists. Seven steps lead to depth 8, where next is null and the loop ends.
    int depth = 1;
    for (; chain && FieldObject(chain, "next"); ++depth)
        chain = FieldObject(chain, "next");
    EXPECT_EQ(8, depth);

    TypeTree root;
    DescribeScriptFields(holder.Get(), root);
    std::string path = "chain";
    // Seven steps of next are appended, so the path names the node at level 8.
    for (int level = 2; level <= 8; ++level)
        path += ".next";
    const TypeTree* deepest = FindTypeTreeChild(root, path.c_str());
    ASSERT_NE(nullptr, deepest);
    // At the limit the fields declared after next are lost along with it, so after and numbers are
    // missing here although they are present one level up.
    EXPECT_EQ((std::vector<std::string>{"depth"}), TopFieldNames(*deepest));
    const TypeTree* aboveDeepest = deepest->m_Father;
    EXPECT_EQ((std::vector<std::string>{"depth", "next", "after", "numbers"}), TopFieldNames(*aboveDeepest));
    // A field of the class's own type is left out.
    EXPECT_EQ((std::vector<std::string>{"depth", "next"}), TopFieldNames(*FindTypeTreeChild(root, "link")));
}

TEST(ScriptFieldTests, ReadingNestedArraysKeepsElementsOfTheRightLength)
{
    ManagedInstance source("ConstructedHolder");
    MonoClass* constructedClass = FieldClass("Constructed");
    // Each element stores its own index in value, so an element that was read shows which position
    // it came from.
    auto makeArray = [&](int length) {
        MonoArray* array = mono_array_new(mono_domain_get(), constructedClass, length);
        for (int i = 0; i < length; ++i)
        {
            MonoObject* element = CreateScriptFieldObject(constructedClass, true);
            mono_field_set_value(element, mono_class_get_field_from_name(constructedClass, "value"), &i);
            mono_array_setref(array, i, element);
        }
        return array;
    };
    source.SetObject("many", makeArray(3));
    LogRecorder log;
    const std::vector<uint8_t> bytes = WriteScriptFields(source.Get());
    // The throwing constructor was logged and the object used as made.
    EXPECT_NE(nullptr, source.GetObject("throwing"));

    ManagedInstance sameLength("ConstructedHolder");
    MonoArray* kept = makeArray(3);
    MonoObject* firstKept = mono_array_get(kept, MonoObject*, 0);
    int marker = 1234;
    // The marker has no place in the bytes, so it survives the read only if the element object
    // itself is reused.
    mono_field_set_value(firstKept, mono_class_get_field_from_name(constructedClass, "marker"), &marker);
    sameLength.SetObject("many", kept);
    ReadScriptFields(sameLength.Get(), bytes);
    // With equal lengths the read fills the existing array and its elements in place; both the
    // array's identity and the marker prove it.
    EXPECT_EQ(reinterpret_cast<MonoObject*>(kept), sameLength.GetObject("many"));
    EXPECT_EQ(1234, FieldInt(firstKept, "marker"));

    ManagedInstance otherLength("ConstructedHolder");
    MonoArray* replaced = makeArray(2);
    otherLength.SetObject("many", replaced);
    ReadScriptFields(otherLength.Get(), bytes);
    MonoArray* read = reinterpret_cast<MonoArray*>(otherLength.GetObject("many"));
    // Two elements cannot take the three in the data, so a new array replaces the old one, and its
    // last element has value 2.
    ASSERT_NE(replaced, read);
    ASSERT_EQ(3, GetMonoArrayLength(read));
    EXPECT_EQ(2, FieldInt(mono_array_get(read, MonoObject*, 2), "value"));

    // The description does not depend on the elements.
    TypeTree empty;
    TypeTree full;
    // The temporary instance lives until the end of the statement, so its handle keeps the object
    // alive during the description. Nothing was assigned to its many field, while the other
    // instance holds three elements.
    DescribeScriptFields(ManagedInstance("ConstructedHolder").Get(), empty);
    DescribeScriptFields(sameLength.Get(), full);
    EXPECT_EQ(DumpScriptTypeTree(empty), DumpScriptTypeTree(full));
}

TEST(ScriptFieldTests, ElementsThatSerializeNothingKeepTheirCount)
{
    ManagedInstance source("EmptyHolder");
    const std::vector<uint8_t> bytes = WriteScriptFields(source.Get());
    // Five elements add no bytes of their own: the data is just the count 5 and the tail 9.
    ASSERT_EQ(Int32Bytes({5, 9}), bytes);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        int length;
        bool corrupt;
    };
    // No byte bounds such a count; only an absurd one is refused.
    const Case cases[] = {
        {"as written", bytes, 5, false},
        {"more elements than bytes", Int32Bytes({1000, 9}), 1000, false},
        {"absurd count", Int32Bytes({0x7FFFFFF0, 9}), 0, true},
        {"negative count", Int32Bytes({-2, 9}), 0, true},
    };
    // The second case has 1000 elements in eight bytes of data, which is valid here because an
    // element takes none. A check of the count against the remaining bytes would wrongly refuse
    // it.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ManagedInstance copy("EmptyHolder");
        // A new EmptyHolder already has five items, as the bytes above show, so they are cleared
        // to make sure that the length found later comes from the read.
        copy.SetObject("items", nullptr);
        LogRecorder log;
        const size_t consumed = ReadScriptFields(copy.Get(), c.bytes);
        EXPECT_EQ(c.corrupt, log.Count(CorruptionMessage("none")) > 0);
        MonoArray* items = reinterpret_cast<MonoArray*>(copy.GetObject("items"));
        // A refused count still leaves an empty array in the field, not null.
        ASSERT_NE(nullptr, items);
        ASSERT_EQ(c.length, GetMonoArrayLength(items));
        if (c.length > 0)
            EXPECT_NE(nullptr, mono_array_get(items, MonoObject*, c.length - 1));
        // After a refused count, neither the bytes consumed nor the tail is checked.
        if (c.corrupt)
            continue;
        EXPECT_EQ(c.bytes.size(), consumed);
        EXPECT_EQ(9, copy.Get<int>("tail"));
    }
}

TEST(ScriptFieldTests, ANullListElementIsWrittenAsAConstructedObject)
{
    ManagedInstance holder("ConstructedHolder");
    // The class is taken from the field's declared type, which yields the list with its element
    // type already filled in.
    MonoObject* list = CreateScriptFieldObject(mono_class_from_mono_type(mono_field_get_type(holder.Field("listed"))), true);
    holder.SetObject("listed", list);
    MonoMethod* add = mono_class_get_method_from_name(mono_object_get_class(list), "Add", 1);
    // For a parameter of reference type the entry is the object itself, so a null entry adds a
    // null element.
    void* arguments[] = {nullptr};
    mono_runtime_invoke(add, list, arguments, nullptr);
    const std::vector<uint8_t> bytes = WriteScriptFields(holder.Get());
    MonoArray* items = reinterpret_cast<MonoArray*>(FieldObject(list, "_items"));
    MonoObject* element = mono_array_get(items, MonoObject*, 0);
    ASSERT_NE(nullptr, element);
    // The write put the new object into the source list as well. Its value of 41 shows that a
    // constructor ran, since bare allocated memory would give 0.
    EXPECT_EQ(41, FieldInt(element, "value"));
}

// References ---------------------------------------------------------------------------------

namespace
{
// Records the flags of each reference it is asked about and answers with one fixed ID. A
// replacement of 0 means that the old ID is handed back, so the functor can be used merely to
// count.
class CountingFunctor : public GenerateIDFunctor
{
public:
    int GenerateInstanceID(int oldInstanceID, int metaFlags) override
    {
        seenFlags.push_back(metaFlags);
        return replacement ? replacement : oldInstanceID;
    }
    std::vector<int> seenFlags;
    int replacement = 0;
};
} // namespace

TEST(ScriptFieldTests, RemappingVisitsEveryReferenceAndStoresTheAnswer)
{
    ScopedTarget first("First");
    ScopedTarget second("Second");
    ManagedInstance sink("KitchenSink");
    sink.Call("Fill", {first.TransformObject(), first.GameObjectObject()});

    CountingFunctor functor;
    // Without write-back this pass only visits the references, so the object is unchanged for the
    // second pass.
    PPtrRemapTransfer collect(0, false);
    collect.SetGenerateIDFunctor(&functor);
    TransferMonoObject(collect, sink.Get(), sink.GetClass());
    // target, holder, 3 targets, 2 in targetList, outer.inner.target, 2 in
    // outer.inners, 1 in outer.innerList.
    EXPECT_EQ(11u, functor.seenFlags.size());
    // Masking first lets a reference carry further flags; only the bits in kScriptFieldMetaFlags
    // must all be present.
    for (int flags : functor.seenFlags)
        EXPECT_EQ(kScriptFieldMetaFlags, flags & kScriptFieldMetaFlags);

    // From here on the functor gives the same Transform's ID for every reference, whatever type
    // the field has.
    functor.replacement = second.TransformID();
    PPtrRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    TransferMonoObject(remap, sink.Get(), sink.GetClass());
    EXPECT_EQ(second.TransformObject(), sink.GetObject("target"));
    // A Transform never lands in a GameObject field.
    EXPECT_EQ(nullptr, sink.GetObject("holder"));
    MonoArray* targets = reinterpret_cast<MonoArray*>(sink.GetObject("targets"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(second.TransformObject(), mono_array_get(targets, MonoObject*, i));
}

TEST(ScriptFieldTests, AWriteBackRemapStoresAnEmptyArrayIntoANullReferenceArray)
{
    // Only the write-back pass may store anything: the collecting pass has to leave the null array
    // as it was.
    for (bool writeBack : {false, true})
    {
        SCOPED_TRACE(writeBack);
        ManagedInstance sink("KitchenSink");
        CountingFunctor functor;
        PPtrRemapTransfer remap(0, writeBack);
        remap.SetGenerateIDFunctor(&functor);
        TransferMonoObject(remap, sink.Get(), sink.GetClass());
        MonoArray* targets = reinterpret_cast<MonoArray*>(sink.GetObject("targets"));
        if (!writeBack)
        {
            EXPECT_EQ(nullptr, targets);
            continue;
        }
        ASSERT_NE(nullptr, targets);
        EXPECT_EQ(0, GetMonoArrayLength(targets));
    }
}

// Damaged data --------------------------------------------------------------------------------

TEST(ScriptFieldTests, CountsThatCannotFitTheDataAreRefusedBeforeAnythingIsMade)
{
    // At four bytes an element this count exceeds what 32 bits can hold, so a size computed in 32
    // bits would wrap round to a small one.
    const int32_t kHuge = 0x7FFFFFF0;
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // ConstructedHolder: single (value), many, listed, throwing (value), tail.
    const Case cases[] = {
        {"negative array count", Int32Bytes({1, -5})},
        {"huge array count", Int32Bytes({1, kHuge})},
        // Three elements of at least four bytes each, with four bytes left.
        {"array count past its elements' bytes", Int32Bytes({1, 3, 0})},
        {"huge list count", Int32Bytes({1, 0, kHuge})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ManagedInstance holder("ConstructedHolder");
        LogRecorder log;
        ReadScriptFields(holder.Get(), c.bytes);
        // One report is the minimum, not the exact number, because the data also ends before the
        // holder's later fields.
        EXPECT_LE(1, log.Count(CorruptionMessage("none")));
        MonoObject* many = holder.GetObject("many");
        // Either no array or a very short one is accepted; what must not appear is an array of the
        // length that the data claims.
        EXPECT_TRUE(!many || GetMonoArrayLength(reinterpret_cast<MonoArray*>(many)) <= 1);
    }

    // The leading words get the read to the string: 16 bytes for flag, small, count and ratio,
    // then 8 for the double, so the bad length sits at byte 24.
    const Case sinkCases[] = {
        {"huge string length", Concat({Int32Bytes({1, 0, 0, 0}), Int32Bytes({0, 0, kHuge})})},
        {"negative string length", Concat({Int32Bytes({1, 0, 0, 0}), Int32Bytes({0, 0, -1})})},
    };
    for (const Case& c : sinkCases)
    {
        SCOPED_TRACE(c.name);
        ManagedInstance sink("KitchenSink");
        LogRecorder log;
        ReadScriptFields(sink.Get(), c.bytes);
        EXPECT_LE(1, log.Count(CorruptionMessage("none")));
        EXPECT_EQ("", MonoStringToCpp(reinterpret_cast<MonoString*>(sink.GetObject("title"))));
    }
}

TEST(ScriptFieldTests, CurveKeysFromAFileAreSortedAndUnusableOnesDropped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Three keys out of order, one of them at a NaN time; both modes clamp.
    const std::vector<uint8_t> bytes = Concat({Int32Bytes({3}), FloatBytes({2, 20, 0, 0, nan, 1, 0, 0, 1, 10, 0, 0}),
                                               Int32Bytes({2, 2})});
    ManagedInstance holder("CurveHolder");
    LogRecorder log;
    // All 60 bytes are consumed, 4 for the count, 48 for three keys and 8 for the modes: the
    // unusable key is read in full before it is dropped.
    EXPECT_EQ(bytes.size(), ReadScriptFields(holder.Get(), bytes));
    AnimationCurve* curve = NativeCurve(holder.GetObject("curve"));
    ASSERT_NE(nullptr, curve);
    ASSERT_EQ(2, curve->GetKeyCount());
    // The key at time 1 came last in the data and is now first, with the key at time 2 after it.
    EXPECT_EQ(1.0f, curve->GetKey(0).time);
    // Time 5 lies past the last key at time 2, so clamping gives that key's value, 20.
    EXPECT_EQ(20.0f, curve->Evaluate(5.0f));
    // Each repair is reported once for the whole curve and names the script field.
    EXPECT_EQ(1, log.Count("Script field \"curve\": 1 key was dropped: its time is not a finite number, or its value "
                           "or slope is not a number."));
    EXPECT_EQ(1, log.Count("Script field \"curve\": the keys were not in time order; they were sorted."));
}

// Threads ----------------------------------------------------------------------------------------

TEST(ScriptFieldTests, AReadOnTheLoadingThreadRunsConstructorsThere)
{
    ScopedTarget target("Target");
    ManagedInstance source("KitchenSink");
    source.Call("Fill", {target.TransformObject(), target.GameObjectObject()});
    const std::vector<uint8_t> bytes = WriteScriptFields(source.Get());
    ManagedInstance copy("KitchenSink");
    // The pointer is fetched before the thread starts, so the loader does not use the handle. The
    // handle still keeps the object alive, since copy outlives the join.
    MonoObject* copyObject = copy.Get();

    size_t consumed = 0;
    std::thread loader([&] {
        // The option tells the transfer that it runs on a thread which Mono does not know yet; a
        // null domain afterwards shows that the thread is not left attached.
        consumed = ReadScriptFields(copyObject, bytes, kScriptTransferOnLoadingThread);
        // Detached again once the read is over.
        EXPECT_EQ(nullptr, mono_domain_get());
    });
    // The join must come before the checks: it makes the loader's writes to consumed and to the
    // copy visible here without a lock.
    loader.join();
    EXPECT_EQ(bytes.size(), consumed);
    EXPECT_EQ(source.CallString("Describe"), copy.CallString("Describe"));
}
