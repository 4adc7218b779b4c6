// The animation clip: its time range, its stored form and type tree, the
// references it hands to remapping, the clip-changed callback, a data folder
// round trip, and what it makes of files that hold what it cannot use.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/PersistentManagerFixture.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"

namespace
{
// Registration happens in a static initializer, before main, because the tests below create clips
// without registering the class themselves.
const bool s_ClipRegistered = AddObjectModelTestClass(&AnimationClip::RegisterClass, &AnimationClip::InitializeClass);


// One track of every kind and an event.
AnimationClip* NewEveryKindClip()
{
    // Several tests depend on these exact values. Key times run from 0.25 to 1.0 with the event
    // between them, which is the range the data folder test expects, and the stored-bytes test
    // spells out every field again. There is one track of each kind, so index 0 finds it.
    AnimationClip* clip = NewClip("Walk");
    clip->GetRotationCurves().push_back(
        MakeTrack<QuaternionCurve>("Hips", {QuatKey(0.25f, Quaternionf(0, 0, 0, 1))}));
    clip->GetPositionCurves().push_back(MakeTrack<Vector3Curve>("Hips", {Vec3Key(0.5f, Vector3f(1, 2, 3))}));
    clip->GetScaleCurves().push_back(MakeTrack<Vector3Curve>("Hips/Leg", {Vec3Key(0.75f, Vector3f(1, 1, 1))}));
    FloatCurve light = MakeTrack<FloatCurve>("Lamp", {Keyframe(1.0f, 0.5f)});
    light.attribute = "m_Intensity";
    light.classID = 108;
    clip->GetFloatCurves().push_back(light);
    AnimationEvent step;
    step.time = 0.5f;
    step.functionName = "Step";
    step.data = "left";
    step.floatParameter = 1.5f;
    step.intParameter = 2;
    step.messageOptions = 1;
    clip->GetEvents().push_back(step);
    clip->SetWrapMode(kWrapModeLoop);
    clip->SetBounds(AABB(Vector3f(0, 1, 0), Vector3f(1, 1, 1)));
    return clip;
}

// Appends a curve with a single key: key count 1, the time, then value, in slope and out slope as
// plain floats, then the two infinity modes. The key list therefore has 12 floats for a
// quaternion, 9 for a vector and 3 for a float. Returning the stream lets the caller chain the
// track's path and other fields.
StreamBuilder& Curve4(StreamBuilder& out, float time, std::initializer_list<float> key, int pre = 2, int post = 2)
{
    out.Int(1).Float(time).Floats(key);
    return out.Int(pre).Int(post);
}

// Time range ---------------------------------------------------------------------------

TEST(AnimationClip, TheTimeRangeSpansKeysAndEventsAndIsKeptUntilTheNextLoad)
{
    AnimationClip* clip = NewClip("Range");
    EXPECT_EQ(clip->GetTimeRange(), std::make_pair(0.0f, 0.0f)) << "before its post-load hook";
    clip->OnAfterLoad(kAfterLoadDefault);
    EXPECT_EQ(clip->GetTimeRange(), std::make_pair(0.0f, 1.0f)) << "no keys, no events";

    clip->GetPositionCurves().push_back(
        MakeTrack<Vector3Curve>("Root", {Vec3Key(0.5f, Vector3f()), Vec3Key(2.0f, Vector3f())}));
    // A track without keys must neither pull the start to 0 nor otherwise take part in the range.
    clip->GetFloatCurves().emplace_back();
    AnimationEvent event;
    event.time = 3.0f;
    clip->GetEvents().push_back(event);
    EXPECT_EQ(clip->GetTimeRange(), std::make_pair(0.0f, 1.0f)) << "cached until the next load";
    // The start comes from the first key at 0.5 and the end from the event at 3.0, which is later
    // than the last key at 2.0.
    clip->OnAfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(clip->GetTimeRange(), std::make_pair(0.5f, 3.0f)) << "an empty track changes nothing";

    // A reload through the reader, then the hook.
    AnimationClip* other = NewClip("Other");
    other->GetRotationCurves().push_back(
        MakeTrack<QuaternionCurve>("Root", {QuatKey(-1.0f, Quaternionf()), QuatKey(4.0f, Quaternionf())}));
    const std::vector<uint8_t> bytes = WriteClipBytes(*other);
    // Reading replaces the tracks but leaves the cached range alone; only the hook afterwards
    // recomputes it. The new keys at -1 and 4 lie outside the old 0.5 to 3 on both sides, so a
    // stale end would show.
    ReadClipBytes(*clip, bytes);
    EXPECT_EQ(clip->GetTimeRange(), std::make_pair(0.5f, 3.0f));
    clip->OnAfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(clip->GetTimeRange(), std::make_pair(-1.0f, 4.0f));
    EXPECT_EQ(clip->GetName(), std::string("Other"));
    DeleteObject(other);
    DeleteObject(clip);
}

TEST(AnimationClip, TheChangedCallbackHearsLoadsAndTheEnd)
{
    // One call of the callback. The number of users is copied during the call, because the list
    // belongs to the clip and is gone once the clip is deleted.
    struct Heard
    {
        AnimationClip* clip;
        int mode;
        size_t users;
    };
    // Static so that the lambda can reach it without a capture. It outlives a single run of the
    // test, hence the clear before use.
    static std::vector<Heard> heard;
    heard.clear();
    AnimationClip::SetClipChangedCallback(
        [](AnimationClip* clip, AnimationClip::UserList& users, int mode) { heard.push_back({clip, mode, users.Size()}); });
    // Declared outside the inner block so that it outlives the clip and can be asked afterwards
    // whether it was unlinked.
    LinkedListElement state;
    {
        AnimationClip* clip = NewClip("Told");
        clip->GetUserList().PushBack(state);
        clip->OnAfterLoad(kAfterLoadFromDisk);
        DeleteObject(clip);
        // Exactly two calls: one from the load hook and one from the deletion. The ASSERT also
        // guards the two index accesses below.
        ASSERT_EQ(heard.size(), 2u);
        EXPECT_EQ(heard[0].clip, clip);
        EXPECT_EQ(heard[0].mode, kAfterLoadFromDisk);
        EXPECT_EQ(heard[0].users, 1u);
        // During destruction the callback gets a null clip but a list that is still filled, so
        // listeners can find their states before they are unlinked.
        EXPECT_EQ(heard[1].clip, nullptr) << "destruction tells the states once more";
        EXPECT_EQ(heard[1].users, 1u);
    }
    EXPECT_FALSE(state.IsInList()) << "the states are let go with the clip";
    // The callback is shared by all clips; left in place, it would go on recording the loads and
    // deletions of later tests.
    AnimationClip::SetClipChangedCallback(nullptr);
}

// Stored form -----------------------------------------------------------------------------

TEST(AnimationClip, EveryTrackKindAndAnEventGiveTheirStoredBytes)
{
    // The expected stream is put together by hand rather than with the clip's own writer, so a
    // change of field order or width shows up as a byte difference.
    AnimationClip* clip = NewEveryKindClip();
    StoredClip expected;
    expected.name = "Walk";
    StreamBuilder rotation;
    // The argument rotation.Int(1) is evaluated first and writes the track count; Curve4 then adds
    // the key count and the key, and the path closes the track. The position and scale tracks
    // below follow the same order.
    Curve4(rotation.Int(1), 0.25f, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}).String("Hips");
    expected.rotationTracks = rotation.bytes;
    StreamBuilder position;
    Curve4(position.Int(1), 0.5f, {1, 2, 3, 0, 0, 0, 0, 0, 0}).String("Hips");
    expected.positionTracks = position.bytes;
    StreamBuilder scale;
    Curve4(scale.Int(1), 0.75f, {1, 1, 1, 0, 0, 0, 0, 0, 0}).String("Hips/Leg");
    expected.scaleTracks = scale.bytes;
    StreamBuilder floats;
    // A float track stores its attribute before its path, then the class ID, then the script
    // reference as two integers, both 0 for no script.
    Curve4(floats.Int(1), 1.0f, {0.5f, 0, 0}).String("m_Intensity").String("Lamp").Int(108).Int(0).Int(0);
    expected.floatTracks = floats.bytes;
    expected.wrapMode = kWrapModeLoop;
    StreamBuilder events;
    // Event count, then time, function name and data, the object reference as two zero integers,
    // and the float, integer and message option values in that order.
    events.Int(1).Float(0.5f).String("Step").String("left").Int(0).Int(0).Float(1.5f).Int(2).Int(1);
    expected.events = events.bytes;
    std::vector<uint8_t> golden = expected.Bytes();
    // The bounds: centre (0, 1, 0), extent (1, 1, 1).
    const size_t boundsAt = golden.size() - events.bytes.size() - 24;
    // The events end the stream and the bounds, six floats or 24 bytes, stand directly before
    // them, which is why the offset is counted back from the end. The bytes are patched in place,
    // so the stream keeps its length.
    const float bounds[6] = {0, 1, 0, 1, 1, 1};
    std::memcpy(golden.data() + boundsAt, bounds, sizeof(bounds));

    EXPECT_EQ(WriteClipBytes(*clip), golden);

    AnimationClip* back = NewClip("");
    LogRecorder log;
    // A result equal to the stream's size means that the reader used up every byte, so no field
    // was skipped or read too short.
    EXPECT_EQ(ReadClipBytes(*back, golden, 16), golden.size());
    EXPECT_TRUE(log.Get().empty());
    EXPECT_EQ(WriteClipBytes(*back), golden) << "what is read writes the same bytes";
    EXPECT_EQ(back->GetBounds(), clip->GetBounds());
    EXPECT_EQ(back->GetFloatCurves()[0].classID, 108);
    DeleteObject(back);
    DeleteObject(clip);
}

// The dump of DumpTypeTree, with the insides of curves (their own test's)
// and of strings (the serialization layer's) left out.
void DumpClipNode(const TypeTree& node, int depth, std::ostringstream& out)
{
    // Writes one line per node, parent before children, indented two spaces per level. The switch
    // back to decimal matters because the stream keeps its number base: without it the sizes of
    // later nodes would come out in hexadecimal. Versions are printed only when they differ from
    // 1.
    out << std::string(depth * 2, ' ') << node.m_Name << " (" << node.m_Type << ") size " << node.m_ByteSize
        << " flags 0x" << std::hex << node.m_MetaFlag << std::dec << (node.m_IsArray ? " array" : "")
        << (node.m_Version != 1 ? " version " + std::to_string(node.m_Version) : "") << "\n";
    // The node's own line is already written here, so curves and strings still appear in the dump,
    // just without their children.
    if (node.m_Type == "AnimationCurve" || node.m_Type == "string")
        return;
    for (const TypeTree& child : node.m_Children)
        DumpClipNode(child, depth + 1, out);
}

TEST(AnimationClip, TypeTreeDescribesEveryField)
{
    AnimationClip* clip = NewEveryKindClip();
    TypeTree root;
    GenerateTypeTree(*clip, root);
    std::ostringstream dump;
    DumpClipNode(root, 0, dump);
    // Names, types, sizes, flags, versions and order are all compared. A size of -1 marks nodes of
    // variable length, while fixed ones add up: the bounds have two vectors of 12 bytes and so 24.
    EXPECT_EQ(dump.str(),
              "Base (AnimationClip) size -1 flags 0x8000 version 3\n"
              "  m_Name (string) size -1 flags 0xc001\n"
              "  m_Compressed (bool) size 1 flags 0x4010\n"
              "  m_RotationCurves (vector) size -1 flags 0x8001\n"
              "    Array (Array) size -1 flags 0x8001 array\n"
              "      size (SInt32) size 4 flags 0x1\n"
              "      data (QuaternionCurve) size -1 flags 0x8001\n"
              "        curve (AnimationCurve) size -1 flags 0x1 version 2\n"
              "        path (string) size -1 flags 0x8001\n"
              "  m_CompressedRotationCurves (vector) size -1 flags 0x8001\n"
              "    Array (Array) size -1 flags 0x8001 array\n"
              "      size (SInt32) size 4 flags 0x1\n"
              "      data (CompressedAnimationCurve) size -1 flags 0x8001\n"
              "        m_Path (string) size -1 flags 0x8001\n"
              "        m_Times (PackedBitVector) size -1 flags 0x8001\n"
              "          m_NumItems (UInt32) size 4 flags 0x1\n"
              "          m_Data (vector) size -1 flags 0x4001\n"
              "            Array (Array) size -1 flags 0x1 array\n"
              "              size (SInt32) size 4 flags 0x1\n"
              "              data (UInt8) size 1 flags 0x1\n"
              "          m_BitSize (UInt8) size 1 flags 0x4001\n"
              "        m_Values (PackedBitVector) size -1 flags 0x8001\n"
              "          m_NumItems (UInt32) size 4 flags 0x1\n"
              "          m_Data (vector) size -1 flags 0x4001\n"
              "            Array (Array) size -1 flags 0x1 array\n"
              "              size (SInt32) size 4 flags 0x1\n"
              "              data (UInt8) size 1 flags 0x1\n"
              "        m_Slopes (PackedBitVector) size -1 flags 0x8001\n"
              "          m_NumItems (UInt32) size 4 flags 0x1\n"
              "          m_Range (float) size 4 flags 0x1\n"
              "          m_Start (float) size 4 flags 0x1\n"
              "          m_Data (vector) size -1 flags 0x4001\n"
              "            Array (Array) size -1 flags 0x1 array\n"
              "              size (SInt32) size 4 flags 0x1\n"
              "              data (UInt8) size 1 flags 0x1\n"
              "          m_BitSize (UInt8) size 1 flags 0x4001\n"
              "        m_PreInfinity (int) size 4 flags 0x1\n"
              "        m_PostInfinity (int) size 4 flags 0x1\n"
              "  m_PositionCurves (vector) size -1 flags 0x8001\n"
              "    Array (Array) size -1 flags 0x8001 array\n"
              "      size (SInt32) size 4 flags 0x1\n"
              "      data (Vector3Curve) size -1 flags 0x8001\n"
              "        curve (AnimationCurve) size -1 flags 0x1 version 2\n"
              "        path (string) size -1 flags 0x8001\n"
              "  m_ScaleCurves (vector) size -1 flags 0x8001\n"
              "    Array (Array) size -1 flags 0x8001 array\n"
              "      size (SInt32) size 4 flags 0x1\n"
              "      data (Vector3Curve) size -1 flags 0x8001\n"
              "        curve (AnimationCurve) size -1 flags 0x1 version 2\n"
              "        path (string) size -1 flags 0x8001\n"
              "  m_FloatCurves (vector) size -1 flags 0x8001\n"
              "    Array (Array) size -1 flags 0x8001 array\n"
              "      size (SInt32) size 4 flags 0x1\n"
              "      data (FloatCurve) size -1 flags 0x8001\n"
              "        curve (AnimationCurve) size -1 flags 0x1 version 2\n"
              "        attribute (string) size -1 flags 0x8001\n"
              "        path (string) size -1 flags 0x8001\n"
              "        classID (int) size 4 flags 0x1\n"
              "        script (PPtr<MonoScript>) size 8 flags 0x1\n"
              "          m_FileID (SInt32) size 4 flags 0x1\n"
              "          m_PathID (SInt32) size 4 flags 0x1\n"
              "  m_SampleRate (float) size 4 flags 0x0\n"
              "  m_WrapMode (int) size 4 flags 0x0\n"
              "  m_Bounds (AABB) size 24 flags 0x0\n"
              "    m_Center (Vector3f) size 12 flags 0x200000\n"
              "      x (float) size 4 flags 0x200000\n"
              "      y (float) size 4 flags 0x200000\n"
              "      z (float) size 4 flags 0x200000\n"
              "    m_Extent (Vector3f) size 12 flags 0x200000\n"
              "      x (float) size 4 flags 0x200000\n"
              "      y (float) size 4 flags 0x200000\n"
              "      z (float) size 4 flags 0x200000\n"
              "  m_Events (vector) size -1 flags 0x8001\n"
              "    Array (Array) size -1 flags 0x8001 array\n"
              "      size (SInt32) size 4 flags 0x1\n"
              "      data (AnimationEvent) size -1 flags 0x8001\n"
              "        time (float) size 4 flags 0x1\n"
              "        functionName (string) size -1 flags 0x8001\n"
              "        data (string) size -1 flags 0x8001\n"
              "        objectReferenceParameter (PPtr<Object>) size 8 flags 0x1\n"
              "          m_FileID (SInt32) size 4 flags 0x1\n"
              "          m_PathID (SInt32) size 4 flags 0x1\n"
              "        floatParameter (float) size 4 flags 0x1\n"
              "        intParameter (int) size 4 flags 0x1\n"
              "        messageOptions (int) size 4 flags 0x1\n");
    // The dump stops at each curve, so the type of a rotation key's value is looked up separately
    // by its path through the tree.
    EXPECT_EQ(FindTypeTreeChild(root, "m_RotationCurves.Array.data.curve.m_Curve.Array.data.value")->m_Type,
              "Quaternionf");
    DeleteObject(clip);
}

// References and renames ------------------------------------------------------------------

class MappingFunctor : public GenerateIDFunctor
{
public:
    // Moves each ID down by 100 and records the order of the requests. The shift makes a reference
    // that was written back distinguishable from one that was only visited: -2000 has to become
    // -2100.
    int GenerateInstanceID(int oldInstanceID, int) override
    {
        seen.push_back(oldInstanceID);
        return oldInstanceID - 100;
    }
    std::vector<int> seen;
};

TEST(AnimationClip, RemappingVisitsTheFloatTracksScriptsAndTheEventsObjects)
{
    AnimationClip* clip = NewEveryKindClip();
    // A second rotation track gives the transfer more data without references; the list of seen
    // IDs must still hold just the script and the event's object.
    clip->GetRotationCurves().push_back(clip->GetRotationCurves()[0]);
    clip->GetFloatCurves()[0].script = PPtr<MonoScript>::FromInstanceID(-2000);
    clip->GetEvents()[0].objectReferenceParameter = PPtr<Object>::FromInstanceID(-3000);
    MappingFunctor functor;
    PPtrRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    clip->VirtualTransfer(transfer);
    // The float tracks are visited before the events, in the order in which the clip stores them.
    EXPECT_EQ(functor.seen, std::vector<int>({-2000, -3000}));
    EXPECT_EQ(clip->GetFloatCurves()[0].script.GetInstanceID(), -2100) << "written back";
    EXPECT_EQ(clip->GetEvents()[0].objectReferenceParameter.GetInstanceID(), -3100);
    DeleteObject(clip);
}

TEST(AnimationClip, FilesThatNameTheFlagUseCompressionFillCompressed)
{
    const auto& renames = GetFieldRenames();
    // The table is keyed by class name and current field name, and its value holds the older names
    // that are accepted for that field.
    const auto found = renames.find({"AnimationClip", "m_Compressed"});
    ASSERT_NE(found, renames.end());
    EXPECT_EQ(found->second.count("m_UseCompression"), 1u);
}
} // namespace

// Adds nothing to its base; deriving gives these tests a suite name of their own along with the
// fixture's Folder() and Manager().
class AnimationClipFile : public PersistentManagerFixture
{
};

namespace
{
TEST_F(AnimationClipFile, ClipsRoundTripThroughADataFolderPlainAndCompressed)
{
    {
        AnimationClip* plain = NewEveryKindClip();
        AnimationClip* packed = NewEveryKindClip();
        packed->SetName("Packed");
        packed->SetCompressed(true);
        // Normalizing (0, 1, 0, 1) gives y = w = 0.7071, the value that is checked after the lossy
        // round trip. With the key at 0.25 the track now has two keys.
        packed->GetRotationCurves()[0].curve.GetKeys().push_back(QuatKey(1.0f, Normalize(Quaternionf(0, 1, 0, 1))));
        // A non-default mode, so that the packed form has to carry it; the loaded curve is checked
        // for it below.
        packed->GetRotationCurves()[0].curve.SetPostInfinity(kInfinityLoop);
        // The float track's script and the event's object are the other clip.
        plain->GetFloatCurves()[0].script = PPtr<MonoScript>::FromInstanceID(packed->GetInstanceID());
        // A non-zero value shows that the field is not stored: it has to come back as 0.
        plain->GetFloatCurves()[0].m_BindingHash = 77;
        plain->GetEvents()[0].objectReferenceParameter = PPtr<Object>(packed);
        DataFolderWriter writer(Folder());
        // The order of the Add calls matters: the first object is looked up below under local ID 1
        // and the second under 2.
        writer.Add("clips.assets", *plain);
        writer.Add("clips.assets", *packed);
        ASSERT_TRUE(writer.Write());
        // The originals are deleted and the stream is unloaded, so that the checks below look at
        // what was stored and not at objects still in memory.
        DeleteObject(plain);
        DeleteObject(packed);
        Manager().UnloadStream("clips.assets");
    }
    // Recording starts after the writing, so the empty log checked below speaks for the loading
    // alone.
    LogRecorder log;
    const int plainID = Manager().PathAndLocalIDToInstanceID("clips.assets", 1);
    const int packedID = Manager().PathAndLocalIDToInstanceID("clips.assets", 2);
    // Get() brings the object in from the file. The static_cast does not check the type; it relies
    // on both local IDs naming clips.
    auto* plain = static_cast<AnimationClip*>(PPtr<Object>::FromInstanceID(plainID).Get());
    auto* packed = static_cast<AnimationClip*>(PPtr<Object>::FromInstanceID(packedID).Get());
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(packed, nullptr);
    EXPECT_TRUE(log.Get().empty());

    EXPECT_EQ(plain->GetName(), std::string("Walk"));
    EXPECT_FALSE(plain->IsCompressed());
    // No hook is called here by hand, so the range shows that loading ran it: 0.25 is the rotation
    // key and 1.0 the float key.
    EXPECT_EQ(plain->GetTimeRange(), std::make_pair(0.25f, 1.0f)) << "recomputed by the post-load hook";
    const FloatCurve& light = plain->GetFloatCurves()[0];
    EXPECT_EQ(light.script.GetInstanceID(), packedID) << "file references come back as instance IDs";
    EXPECT_EQ(light.m_BindingHash, 0) << "never stored";
    EXPECT_EQ(light.attribute, "m_Intensity");
    EXPECT_EQ(plain->GetEvents()[0].objectReferenceParameter.GetInstanceID(), packedID);
    EXPECT_EQ(plain->GetEvents()[0].data, "left");
    EXPECT_EQ(plain->GetScaleCurves()[0].path, "Hips/Leg");
    EXPECT_EQ(plain->GetWrapMode(), kWrapModeLoop);

    EXPECT_TRUE(packed->IsCompressed());
    ASSERT_EQ(packed->GetRotationCurves().size(), 1u);
    const QuaternionCurve& hips = packed->GetRotationCurves()[0];
    EXPECT_EQ(hips.path, "Hips");
    EXPECT_EQ(hips.curve.GetPostInfinity(), kInfinityLoop);
    ASSERT_EQ(hips.curve.GetKeyCount(), 2);
    EXPECT_FLOAT_EQ(hips.curve.GetKey(0).time, 0.25f);
    EXPECT_FLOAT_EQ(hips.curve.GetKey(1).time, 1.0f);
    // Packing rotations loses precision, hence the tolerance of 0.005 around 0.7071 where the
    // unpacked position below is compared exactly.
    EXPECT_NEAR(hips.curve.GetKey(1).value.y, 0.7071f, 0.005f);
    EXPECT_EQ(packed->GetPositionCurves()[0].curve.GetKey(0).value, Vector3f(1, 2, 3)) << "only rotations are packed";
}

// Files a clip cannot use as they are -------------------------------------------------------

std::vector<uint8_t> OneQuaternionTrack(const char* path, std::initializer_list<KeyframeTpl<Quaternionf>> keys)
{
    // Builds the stored rotation track list with a single track. The keys go out exactly in the
    // order given, unsorted and unchecked, so that a test can store a sequence the reader has to
    // repair.
    StreamBuilder out;
    out.Int(1).Int(static_cast<int32_t>(keys.size()));
    for (const auto& key : keys)
    {
        out.Float(key.time);
        // Value, in slope and out slope follow the time, four floats each, so a key takes 13
        // floats.
        for (const Quaternionf* q : {&key.value, &key.inSlope, &key.outSlope})
            out.Floats({q->x, q->y, q->z, q->w});
    }
    out.Int(2).Int(2).String(path);
    return out.bytes;
}

std::vector<uint8_t> CompressedTracks(std::initializer_list<StoredCompressedTrack> tracks)
{
    // Writes the number of tracks and then each record, the same count-first form as the other
    // track lists.
    StreamBuilder out;
    out.Int(static_cast<int32_t>(tracks.size()));
    for (const StoredCompressedTrack& track : tracks)
        track.AppendTo(out);
    return out.bytes;
}

StoredCompressedTrack PackedTrack(const char* path, std::initializer_list<float> times)
{
    // Lets the real compressor produce a valid record and hands it back in editable stored form. A
    // test can then spoil a single field, so the message it gets can only come from that field.
    // The rotations are all identity, since only times and counts matter here.
    QuaternionCurve track;
    track.path = path;
    for (float time : times)
        track.curve.GetKeys().push_back(QuatKey(time, Quaternionf::identity));
    CompressedAnimationCurve record;
    record.CompressQuaternionCurve(track);
    return StoredCompressedTrack::From(record);
}

std::vector<uint8_t> Events(std::initializer_list<float> times)
{
    // Each event has its own time as its data text, an empty object reference and zero parameters.
    // Times are written unchecked, including ones that are not finite.
    StreamBuilder out;
    out.Int(static_cast<int32_t>(times.size()));
    for (float time : times)
        out.Float(time).String("Fire").String(std::to_string(time)).Int(0).Int(0).Float(0).Int(0).Int(0);
    return out.bytes;
}

TEST(AnimationClip, ReadingRepairsOrDropsWhatCannotBeUsedAndSaysSo)
{
    // One damaged file: apply changes a default stored clip, messages lists the expected log texts
    // in order, and check inspects what the clip kept.
    struct Case
    {
        const char* name;
        std::function<void(StoredClip&)> apply;
        std::vector<std::string> messages;
        std::function<void(AnimationClip&)> check;
    };
    // The clip object is created without a name, yet the messages say "Clip": the name from the
    // stored data is already in place when they are written.
    const std::string prefix = "AnimationClip \"Clip\": ";
    const Case cases[] = {
        {"keys out of order",
         [](StoredClip& c) {
             // Times 2, 1, 3 have to come back as 1, 2, 3 with no key lost.
             c.rotationTracks = OneQuaternionTrack("Arm", {QuatKey(2, Quaternionf()), QuatKey(1, Quaternionf()),
                                                           QuatKey(3, Quaternionf())});
         },
         {prefix + "rotation track \"Arm\": the keys were not in time order; they were sorted."},
         [](AnimationClip& clip) {
             const auto& keys = clip.GetRotationCurves()[0].curve.GetKeys();
             EXPECT_EQ(keys[0].time, 1.0f);
             EXPECT_EQ(keys[2].time, 3.0f);
         }},
        {"keys that are not numbers",
         [](StoredClip& c) {
             StreamBuilder out;
             // Three keys of time, value, in slope and out slope: (0, 1, 0, 0) is usable, the
             // second has no valid time and the third no valid in slope. Two are dropped and one
             // stays.
             out.Int(1).Int(3).Floats({0, 1, 0, 0, kNaN, 1, 0, 0, 2, 1, kNaN, 0});
             out.Int(2).Int(2).String("m_Intensity").String("Lamp").Int(108).Int(0).Int(0);
             c.floatTracks = out.bytes;
         },
         {prefix + "float track \"Lamp\" \"m_Intensity\": 2 keys were dropped: their time is not a finite number, "
                   "or their value or slope is not a number."},
         [](AnimationClip& clip) { EXPECT_EQ(clip.GetFloatCurves()[0].curve.GetKeyCount(), 1); }},
        {"compressed times that wrap",
         [](StoredClip& c) {
             c.compressed = true;
             // The times go down from 2.0 to 1.0, and unpacking still has to give both back. They
             // are then sorted with the same message as an uncompressed track.
             c.compressedTracks = CompressedTracks({PackedTrack("Arm", {2.0f, 1.0f})});
         },
         {prefix + "rotation track \"Arm\": the keys were not in time order; they were sorted."},
         [](AnimationClip& clip) {
             const auto& keys = clip.GetRotationCurves()[0].curve.GetKeys();
             ASSERT_EQ(keys.size(), 2u);
             EXPECT_FLOAT_EQ(keys[0].time, 1.0f);
             EXPECT_FLOAT_EQ(keys[1].time, 2.0f);
         }},
        {"a time width of 40 bits",
         [](StoredClip& c) {
             c.compressed = true;
             StoredCompressedTrack track = PackedTrack("Arm", {0.0f, 1.0f});
             // One step of damage: 40 is above the limit of 32 bits. The intact track "Leg" comes
             // first and has to survive, which shows that a bad record is dropped on its own.
             track.timeBits = 40;
             c.compressedTracks = CompressedTracks({PackedTrack("Leg", {0.5f}), track});
         },
         {prefix + "the compressed rotation track \"Arm\" was dropped: its bit size is above 32."},
         [](AnimationClip& clip) {
             ASSERT_EQ(clip.GetRotationCurves().size(), 1u);
             EXPECT_EQ(clip.GetRotationCurves()[0].path, "Leg");
         }},
        {"more items than data",
         [](StoredClip& c) {
             c.compressed = true;
             StoredCompressedTrack track = PackedTrack("Arm", {0.0f, 1.0f});
             // The largest signed 32-bit number, far more items than the few bytes of this record
             // can hold.
             track.valueItems = 0x7FFFFFFF;
             c.compressedTracks = CompressedTracks({track});
         },
         {prefix + "the compressed rotation track \"Arm\" was dropped: its items need more bytes than its data holds."},
         [](AnimationClip& clip) { EXPECT_TRUE(clip.GetRotationCurves().empty()); }},
        {"vectors that disagree in key count",
         [](StoredClip& c) {
             c.compressed = true;
             StoredCompressedTrack track = PackedTrack("Arm", {0.0f, 1.0f, 2.0f});
             // Two items still fit into data made for three, so the size check lets the record
             // through and the comparison of the three key counts has to catch it.
             track.valueItems = 2;
             c.compressedTracks = CompressedTracks({track});
         },
         {prefix + "the compressed rotation track \"Arm\" was dropped: its times, values and slopes disagree in "
                   "key count."},
         [](AnimationClip& clip) { EXPECT_TRUE(clip.GetRotationCurves().empty()); }},
        {"events out of order and not numbers",
         [](StoredClip& c) { c.events = Events({2.0f, kNaN, 1.0f, kInf}); },
         {prefix + "2 events were dropped: their time is not a finite number.",
          prefix + "the events were not in time order; they were sorted."},
         [](AnimationClip& clip) {
             // Of the times 2, NaN, 1 and infinity two remain and end up as 1, 2. The dropping is
             // reported before the sorting, so the order of the two messages counts.
             ASSERT_EQ(clip.GetEvents().size(), 2u);
             EXPECT_EQ(clip.GetEvents()[0].time, 1.0f);
             // With no tracks at all the range comes from the events alone, 1.0 to 2.0.
             clip.OnAfterLoad(kAfterLoadFromDisk);
             EXPECT_EQ(clip.GetTimeRange(), std::make_pair(1.0f, 2.0f));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StoredClip stored;
        c.apply(stored);
        const std::vector<uint8_t> bytes = stored.Bytes();
        AnimationClip* clip = NewClip("");
        LogRecorder log;
        // Even when a track or key is dropped, the reader has to step over all of its bytes;
        // otherwise the fields behind it would be read from the wrong place.
        EXPECT_EQ(ReadClipBytes(*clip, bytes), bytes.size());
        EXPECT_EQ(LoggedTexts(log), c.messages);
        // Each message has to carry the clip as its context, so that a log entry can be traced to
        // its object.
        for (const LoggedMessage& line : log.Get())
            EXPECT_EQ(line.contextInstanceID, clip->GetInstanceID());
        c.check(*clip);
        DeleteObject(clip);
    }
}

TEST(AnimationClip, AHugeKeyCountInAShortFileIsRefusedBeforeAnythingGrows)
{
    StoredClip stored;
    StreamBuilder position;
    // One track that claims 2147483647 keys but is followed by only four floats, barely a part of
    // one vector key.
    position.Int(1).Int(0x7FFFFFFF).Floats({0, 1, 2, 3});
    stored.positionTracks = position.bytes;
    const std::vector<uint8_t> bytes = stored.Bytes();
    AnimationClip* clip = NewClip("");
    LogRecorder log;
    ReadClipBytes(*clip, bytes);
    // Stops here if nothing was logged, since the next line reads the first entry.
    ASSERT_FALSE(log.Get().empty());
    EXPECT_NE(log.Get()[0].text.find("is corrupted"), std::string::npos);
    // The track itself may or may not be kept, and the loop accepts both; what counts is that no
    // keys were made up for it.
    for (const Vector3Curve& track : clip->GetPositionCurves())
        EXPECT_EQ(track.curve.GetKeyCount(), 0);
    // The clip has to stay usable after the refused read: with no keys or events the hook gives
    // the default range of 0 to 1.
    clip->OnAfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(clip->GetTimeRange(), std::make_pair(0.0f, 1.0f));
    DeleteObject(clip);
}
} // namespace
