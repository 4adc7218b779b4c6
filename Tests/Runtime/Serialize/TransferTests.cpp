#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
enum TestWrapMode
{
    kWrapOnce = 1,
    kWrapLoop = 2,
};

struct InnerStruct
{
    ORVEX_DECLARE_SERIALIZE(InnerStruct)
    float weight = 0.0f;
    std::string label;
    bool operator==(const InnerStruct& other) const = default;
};

template <class TransferFunction>
void InnerStruct::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(weight, "weight");
    transfer.Transfer(label, "label");
}

// One field of every kind, in an order that puts values of every size across
// the block boundaries of a small-block stream.
struct AllFields
{
    ORVEX_DECLARE_SERIALIZE(AllFields)
    float f = 0.0f;
    int i = 0;
    int plainInt = 0;
    unsigned int u = 0;
    unsigned int clearFlags = 0;
    UInt16 u16 = 0;
    UInt8 u8 = 0;
    char c = 0;
    bool b = false;
    TestWrapMode wrapMode = kWrapOnce;
    Vector2f v2;
    Vector3f v3;
    Quaternionf q;
    ColorRGBAf color;
    ColorRGBA32 color32;
    Rectf rect;
    AABB box;
    std::string name;
    LabelledString<kMemSTL> labelled;
    std::vector<float> floats;
    dynamic_array<Vector3f> points;
    std::vector<std::string> words;
    std::vector<std::pair<int, PPtr<Object>>> pairs;
    PPtr<Object> reference;
    LazyPPtr<Object> lazy;
    std::vector<UInt8> rawBytes;
    InnerStruct inner;
    std::vector<InnerStruct> inners;
};

template <class TransferFunction>
void AllFields::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(f, "f");
    transfer.Transfer(i, "i");
    transfer.TransferWithTypeString(plainInt, "plainInt", "int");
    transfer.Transfer(u, "u");
    transfer.TransferWithTypeString(clearFlags, "clearFlags", "unsigned int");
    transfer.Transfer(u16, "u16");
    transfer.Transfer(u8, "u8");
    transfer.Transfer(c, "c");
    transfer.Transfer(b, "b");
    transfer.Transfer(wrapMode, "wrapMode");
    transfer.Transfer(v2, "v2");
    transfer.Transfer(v3, "v3");
    transfer.Transfer(q, "q");
    transfer.Transfer(color, "color");
    transfer.Transfer(color32, "color32");
    transfer.Transfer(rect, "rect");
    transfer.Transfer(box, "box");
    transfer.Transfer(name, "name");
    transfer.Transfer(labelled, "labelled");
    transfer.Transfer(floats, "floats");
    transfer.Transfer(points, "points");
    transfer.Transfer(words, "words");
    transfer.Transfer(pairs, "pairs");
    transfer.Transfer(reference, "reference");
    transfer.Transfer(lazy, "lazy");
    transfer.TransferTypeless(rawBytes, "rawBytes");
    transfer.Transfer(inner, "inner");
    transfer.Transfer(inners, "inners");
}

AllFields MakeAllFields()
{
    AllFields a;
    a.f = 1.5f;
    a.i = -123456;
    a.plainInt = 77;
    a.u = 0xDEADBEEF;
    a.clearFlags = 3;
    a.u16 = 0xBEEF;
    a.u8 = 200;
    a.c = 'q';
    a.b = true;
    a.wrapMode = kWrapLoop;
    a.v2 = Vector2f(1, 2);
    a.v3 = Vector3f(3, 4, 5);
    a.q = Quaternionf(0.1f, 0.2f, 0.3f, 0.9f);
    a.color = ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f);
    a.color32 = ColorRGBA32(1, 2, 3, 4);
    a.rect = Rectf(-1, -2, 10, 20);
    a.box = AABB(Vector3f(1, 1, 1), Vector3f(2, 3, 4));
    a.name = "hello";
    a.labelled = "labelled string";
    a.floats = {1, 2, 3, 4, 5};
    a.points.push_back(Vector3f(7, 8, 9));
    a.points.push_back(Vector3f(-7, -8, -9));
    a.words = {"a", "bc", ""};
    a.pairs = {{4, PPtr<Object>::FromInstanceID(-20)}, {1, PPtr<Object>::FromInstanceID(-22)}};
    a.reference = PPtr<Object>::FromInstanceID(-12);
    a.lazy = LazyPPtr<Object>::FromInstanceID(-14);
    a.rawBytes = {9, 8, 7, 6, 5};
    a.inner = {2.5f, "inner"};
    a.inners = {{1.0f, "x"}, {2.0f, "yz"}};
    return a;
}

void ExpectEqualFields(const AllFields& a, const AllFields& b)
{
    EXPECT_EQ(a.f, b.f);
    EXPECT_EQ(a.i, b.i);
    EXPECT_EQ(a.plainInt, b.plainInt);
    EXPECT_EQ(a.u, b.u);
    EXPECT_EQ(a.clearFlags, b.clearFlags);
    EXPECT_EQ(a.u16, b.u16);
    EXPECT_EQ(a.u8, b.u8);
    EXPECT_EQ(a.c, b.c);
    EXPECT_EQ(a.b, b.b);
    EXPECT_EQ(a.wrapMode, b.wrapMode);
    EXPECT_EQ(a.v2.x, b.v2.x);
    EXPECT_EQ(a.v2.y, b.v2.y);
    EXPECT_EQ(a.v3, b.v3);
    EXPECT_EQ(a.q, b.q);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.color32, b.color32);
    EXPECT_EQ(a.rect, b.rect);
    EXPECT_EQ(a.box, b.box);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.labelled, b.labelled);
    EXPECT_EQ(a.floats, b.floats);
    ASSERT_EQ(a.points.size(), b.points.size());
    for (size_t i = 0; i < a.points.size(); ++i)
        EXPECT_EQ(a.points[i], b.points[i]);
    EXPECT_EQ(a.words, b.words);
    EXPECT_EQ(a.pairs, b.pairs);
    EXPECT_EQ(a.reference, b.reference);
    EXPECT_EQ(a.lazy.GetInstanceID(), b.lazy.GetInstanceID());
    EXPECT_EQ(a.rawBytes, b.rawBytes);
    EXPECT_EQ(a.inner, b.inner);
    EXPECT_EQ(a.inners, b.inners);
}

struct BoolThenInt
{
    ORVEX_DECLARE_SERIALIZE(BoolThenInt)
    bool flag = true;
    int value = 5;
    bool alignAfterFlag = false;
};

template <class TransferFunction>
void BoolThenInt::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(flag, "flag");
    if (alignAfterFlag)
        transfer.Align();
    transfer.Transfer(value, "value");
}

template <class T>
size_t StreamSize(T value)
{
    return WriteField(value).size();
}

std::vector<uint8_t> Int32Bytes(std::initializer_list<int32_t> values)
{
    std::vector<uint8_t> bytes;
    for (int32_t value : values)
    {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + 4);
    }
    return bytes;
}

size_t PeakOfLabel(MemoryLabel label)
{
    return GetMemoryManager().GetAllocator(label)->GetPeakAllocatedMemorySize();
}
} // namespace

TEST(BasicTransferTest, StreamSizes)
{
    struct Case
    {
        const char* what;
        size_t actual;
        size_t expected;
    };
    BoolThenInt aligned;
    aligned.alignAfterFlag = true;
    const Case cases[] = {
        {"float", StreamSize(1.0f), 4},
        {"bool", StreamSize(true), 1},
        {"UInt16", StreamSize<UInt16>(1), 2},
        {"Vector3f", StreamSize(Vector3f(1, 2, 3)), 12},
        {"Quaternionf", StreamSize(Quaternionf::identity), 16},
        {"ColorRGBA32", StreamSize(ColorRGBA32(1, 2, 3, 4)), 4},
        {"AABB", StreamSize(AABB()), 24},
        {"string of 5", StreamSize(std::string("abcde")), 4 + 5 + 3},
        {"string of 4", StreamSize(std::string("abcd")), 4 + 4},
        {"empty string", StreamSize(std::string()), 4},
        {"strings 1, 2, 0", StreamSize(std::vector<std::string>{"a", "bc", ""}), 4 + 8 + 8 + 4},
        {"PPtr", StreamSize(PPtr<Object>()), 8},
        {"bool then int", StreamSize(BoolThenInt()), 5},
        {"bool, align, int", StreamSize(aligned), 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(BasicTransferTest, StreamBytesAreLittleEndianWithZeroPadding)
{
    std::string name = "abcde";
    EXPECT_EQ(WriteField(name), (std::vector<uint8_t>{5, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 0, 0, 0}));
    ColorRGBA32 color(1, 2, 3, 4);
    EXPECT_EQ(WriteField(color), (std::vector<uint8_t>{1, 2, 3, 4}));
    std::vector<UInt8> raw = {7, 7, 7, 7, 7};
    BlockMemoryCacheWriter writer(kMemIOTemp);
    WriteTransfer transfer;
    transfer.GetCache().Begin(writer);
    transfer.TransferTypeless(raw, "raw");
    transfer.GetCache().End();
    std::vector<uint8_t> bytes;
    writer.CopyTo(bytes);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{5, 0, 0, 0, 7, 7, 7, 7, 7, 0, 0, 0}));
}

TEST(BasicTransferTest, EveryFieldKindSurvivesAWriteAndReadAcrossBlockBoundaries)
{
    AllFields source = MakeAllFields();
    const std::vector<uint8_t> reference = WriteField(source);
    // Block sizes and leading padding (whole words, so alignment is kept) put
    // the block boundaries at every place inside the values; the bytes
    // written and read must not depend on where they fall.
    for (size_t blockSize : {4, 8, 12, 20, 28, 256})
    {
        for (size_t offset : {0, 4, 8, 12})
        {
            SCOPED_TRACE(testing::Message() << "block size " << blockSize << ", offset " << offset);
            const std::vector<uint8_t> bytes = WriteField(source, 0, blockSize, offset);
            ASSERT_EQ(bytes.size(), offset + reference.size());
            EXPECT_TRUE(std::equal(reference.begin(), reference.end(), bytes.begin() + offset));

            AllFields copy;
            EXPECT_EQ(ReadField(bytes, copy, 0, blockSize, offset), reference.size());
            ExpectEqualFields(source, copy);
        }
    }
}

TEST(BasicTransferTest, ReadingALazyReferenceStoresItUnresolved)
{
    LazyPPtr<Object> lazy = LazyPPtr<Object>::FromInstanceID(-40);
    const std::vector<uint8_t> bytes = WriteField(lazy);
    LazyPPtr<Object> copy;
    ReadField(bytes, copy);
    EXPECT_EQ(copy.GetRawWord(), static_cast<uintptr_t>(static_cast<uint32_t>(-40)) | 1u);

    LazyPPtr<Object> null;
    ReadField(WriteField(null), copy);
    EXPECT_EQ(copy.GetRawWord(), 0u);
}

TEST(PPtrTransferTest, InMemoryReferencesTravelAsRawInstanceIDs)
{
    TableStore store;
    ScopedStore scoped(store);
    PPtr<Object> reference = PPtr<Object>::FromInstanceID(-12);
    const std::vector<uint8_t> bytes = WriteField(reference);
    EXPECT_EQ(bytes, Int32Bytes({-12, 0}));
    PPtr<Object> copy;
    ReadField(bytes, copy);
    EXPECT_EQ(copy.GetInstanceID(), -12);
    EXPECT_EQ(store.conversions, 0) << "no persistent-manager call in memory";
}

TEST(PPtrTransferTest, FileReferencesAreConvertedThroughThePersistentStore)
{
    TableStore store;
    store.table[1234] = {1, 5};
    ScopedStore scoped(store);

    PPtr<Object> reference = PPtr<Object>::FromInstanceID(1234);
    const std::vector<uint8_t> bytes = WriteField(reference, kTransferSerializedFile);
    EXPECT_EQ(bytes, Int32Bytes({1, 5}));
    PPtr<Object> copy;
    ReadField(bytes, copy, kTransferSerializedFile);
    EXPECT_EQ(copy.GetInstanceID(), 1234);

    PPtr<Object> null;
    EXPECT_EQ(WriteField(null, kTransferSerializedFile), Int32Bytes({0, 0}));
    ReadField(Int32Bytes({0, 0}), copy, kTransferSerializedFile);
    EXPECT_EQ(copy.GetInstanceID(), 0);
    EXPECT_EQ(store.conversions, 4);

    // Without a store the file form has no meaning: every pair is null.
    SetPersistentObjectStore(nullptr);
    ReadField(bytes, copy, kTransferSerializedFile);
    EXPECT_EQ(copy.GetInstanceID(), 0);
}

TEST(HostileDataTest, CountsThatCannotFitAreRefusedBeforeAnythingIsAllocated)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        // One per failing test of the range check: the range here is the
        // whole stream, so a count that passes one end passes both.
        int expectedMessages;
        std::function<bool(ReadTransfer&)> readIsEmpty;
    };
    const std::vector<Case> cases = {
        {"string of length 0x7fffffff", Int32Bytes({0x7fffffff, 0x41414141, 0x41414141}), 2,
         [](ReadTransfer& t) {
             LabelledString<kMemSTL> text;
             t.Transfer(text, "text");
             return text.empty();
         }},
        {"negative array count", Int32Bytes({-5, 1, 2}), 1,
         [](ReadTransfer& t) {
             LabelledVector<int, kMemSTL> values;
             t.Transfer(values, "values");
             return values.empty();
         }},
        {"more elements than bytes", Int32Bytes({1000, 1, 2}), 2,
         [](ReadTransfer& t) {
             dynamic_array<float> values(kMemSTL);
             t.Transfer(values, "values");
             return values.empty();
         }},
        {"more strings than bytes", Int32Bytes({0x10000000, 0}), 2,
         [](ReadTransfer& t) {
             std::vector<std::string, stl_allocator<std::string, kMemSTL>> words;
             t.Transfer(words, "words");
             return words.empty();
         }},
        {"raw block longer than the data", Int32Bytes({64, 0}), 2,
         [](ReadTransfer& t) {
             LabelledVector<UInt8, kMemSTL> raw;
             t.TransferTypeless(raw, "raw");
             return raw.empty();
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        BlockStream stream(c.bytes, 256);
        MemoryCacherReadBlocks reader(stream.GetBlocks(), stream.GetLength(), 256);
        ReadTransfer transfer;
        transfer.GetCache().Begin(reader, 0, c.bytes.size());
        LogRecorder log;
        const size_t peakBefore = PeakOfLabel(kMemSTL);

        EXPECT_TRUE(c.readIsEmpty(transfer));
        EXPECT_LT(PeakOfLabel(kMemSTL), peakBefore + 4096);
        EXPECT_EQ(log.Count(CorruptionMessage("none")), c.expectedMessages);

        log.Clear();
        int after = 99;
        transfer.Transfer(after, "after");
        EXPECT_EQ(after, 0);
        transfer.GetCache().End();
        EXPECT_TRUE(log.Get().empty()) << "the report is made once";
    }
}

class ResourceImageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Path = testing::TempDir() + "orvex_image.res";
        for (int i = 0; i < 16; ++i)
            m_Floats.push_back(static_cast<float>(i) * 0.5f);
        ASSERT_TRUE(WriteBytesToFile(m_Floats.data(), m_Floats.size() * sizeof(float), m_Path));
    }
    void TearDown() override { std::remove(m_Path.c_str()); }

    // Reads two float arrays, the first with the image selected.
    void ReadTwoArrays(const std::vector<uint8_t>& bytes, ResourceImageGroup& images, int selected,
                       dynamic_array<float>& first, dynamic_array<float>& second)
    {
        BlockStream stream(bytes, 256);
        MemoryCacherReadBlocks reader(stream.GetBlocks(), stream.GetLength(), 256);
        ReadTransfer transfer(kTransferSerializedFile);
        transfer.SetResourceImages(images);
        transfer.GetCache().Begin(reader, 0, bytes.size());
        transfer.SelectResourceImage(selected);
        transfer.Transfer(first, "first");
        EXPECT_FALSE(transfer.HasSelectedResourceImage());
        transfer.Transfer(second, "second");
        transfer.GetCache().End();
    }

    std::string m_Path;
    std::vector<float> m_Floats;
};

TEST_F(ResourceImageTest, SelectedImageServesOneArray)
{
    ResourceImage image(m_Path, false);
    ASSERT_EQ(image.GetSize(), 64u);
    ResourceImageGroup images;
    images.resourceImages[kResourceImageMain] = &image;

    dynamic_array<float> first;
    dynamic_array<float> second;
    const float secondValue = 42.0f;
    std::vector<uint8_t> bytes = Int32Bytes({3, 8, 1});
    bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&secondValue),
                 reinterpret_cast<const uint8_t*>(&secondValue) + 4);
    ReadTwoArrays(bytes, images, kResourceImageMain, first, second);

    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0], m_Floats[2]);
    EXPECT_EQ(first[2], m_Floats[4]);
    ASSERT_EQ(second.size(), 1u) << "the selection is cleared after one array";
    EXPECT_EQ(second[0], 42.0f);
}

TEST_F(ResourceImageTest, MissingImagesAndOffsetsOutsideTheImageGiveEmptyArrays)
{
    ResourceImage image(m_Path, false);
    ResourceImage streamed(m_Path, true);
    EXPECT_EQ(streamed.GetData(), nullptr);
    EXPECT_EQ(streamed.GetPath(), m_Path);
    ResourceImageGroup images;
    images.resourceImages[kResourceImageMain] = &image;
    images.resourceImages[kResourceImageStreamed] = &streamed;

    struct Case
    {
        const char* what;
        int selected;
        std::vector<uint8_t> bytes;
        std::string message;
    };
    const Case cases[] = {
        {"absent image", kResourceImageG, Int32Bytes({3, 0, 0}), "Resource image for 'none' couldn't be loaded!"},
        {"streamed image", kResourceImageStreamed, Int32Bytes({3, 0, 0}),
         "Resource image for 'none' couldn't be loaded!"},
        {"offset past the end", kResourceImageMain, Int32Bytes({3, 60, 0}), CorruptionMessage("none")},
        {"size past the end", kResourceImageMain, Int32Bytes({0x40000001, 8, 0}), CorruptionMessage("none")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogRecorder log;
        dynamic_array<float> first;
        dynamic_array<float> second;
        ReadTwoArrays(c.bytes, images, c.selected, first, second);
        EXPECT_TRUE(first.empty());
        EXPECT_EQ(log.Count(c.message), 1);
    }

    LogRecorder log;
    ResourceImage missing(m_Path + ".gone", false);
    EXPECT_EQ(log.Count("Resource image couldn't be loaded completely"), 1);
    EXPECT_EQ(GetResourceImagePath("level0", kResourceImageG), "level0.resG");
    EXPECT_EQ(GetResourceImagePath("level0", kResourceImageMain), "level0.res");
    EXPECT_EQ(GetResourceImagePath("level0", kResourceImageStreamed), "level0.resS");
}

TEST(TagManagerTransferTest, UserTagsAndLayersSurviveAWriteAndRead)
{
    RegisterDefaultTagsAndLayers();
    RegisterTag(20000, "Enemy");
    RegisterLayer(9, "Ground");
    Object* manager = Object::Produce(TagManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    std::vector<uint8_t> bytes;
    WriteObjectToBytes(*manager, 0, bytes);

    RegisterDefaultTagsAndLayers();
    ASSERT_EQ(StringToTag("Enemy"), -1);
    BlockStream stream(bytes, 256);
    MemoryCacherReadBlocks reader(stream.GetBlocks(), stream.GetLength(), 256);
    ReadTransfer transfer;
    transfer.GetCache().Begin(reader, 0, bytes.size());
    manager->VirtualTransfer(transfer);
    EXPECT_EQ(transfer.GetCache().End(), bytes.size());

    EXPECT_EQ(StringToTag("Enemy"), 20000);
    EXPECT_EQ(StringToTag(""), 20001) << "the written list ends with one empty name";
    EXPECT_EQ(LayerToString(9), "Ground");
    DeleteObject(manager);
    RegisterDefaultTagsAndLayers();
}
