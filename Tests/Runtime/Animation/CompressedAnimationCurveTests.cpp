// Rotation tracks in packed form: time resolution and the shift of negative
// times, slopes per key, the left-out component, and what a compressed clip
// writes and reports.

#include <gtest/gtest.h>

#include <cmath>

#include "Tests/Runtime/Animation/AnimationTestSupport.h"

namespace
{
QuaternionCurve Track(std::initializer_list<KeyframeTpl<Quaternionf>> keys)
{
    // The keys go straight into the key vector. Braced keys read as time, value, in slope, out
    // slope, and the slopes may be left out.
    QuaternionCurve track;
    track.path = "Root/Arm";
    track.curve.GetKeys().assign(keys.begin(), keys.end());
    return track;
}

// Packs and unpacks into a fresh track, checking on the way that the packed record agrees with
// itself. The caller can also take the record to look at its stored bits.
QuaternionCurve RoundTrip(const QuaternionCurve& track, CompressedAnimationCurve* packedOut = nullptr)
{
    CompressedAnimationCurve packed;
    packed.CompressQuaternionCurve(track);
    EXPECT_EQ(packed.CheckConsistency(), nullptr);
    QuaternionCurve back;
    packed.DecompressQuaternionCurve(back);
    if (packedOut)
        *packedOut = packed;
    return back;
}

std::vector<float> Times(const QuaternionCurve& track)
{
    std::vector<float> times;
    for (const auto& key : track.curve.GetKeys())
        times.push_back(key.time);
    return times;
}

TEST(CompressedAnimationCurve, TimesKeepHundredthsAndTracksBeforeZeroStartThere)
{
    // Times are cut down, not rounded: 1.239 s is 123 whole hundredths and comes back as 1.23. A
    // track starting at -0.5 has 0.5 added to each key, so 0.25 becomes 0.75 and the spacing
    // stays. A track starting after 0 is not moved, as the single key at 3 shows.
    struct Case
    {
        const char* name;
        std::vector<float> times;
        std::vector<float> expected;
    } cases[] = {
        {"floored to 0.01 s", {0.016f, 1.239f, 2.5f}, {0.01f, 1.23f, 2.5f}},
        {"shifted from -0.5", {-0.5f, 0.25f, 1.0f}, {0.0f, 0.75f, 1.5f}},
        {"one key", {3.0f}, {3.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QuaternionCurve track;
        for (float time : c.times)
            track.curve.GetKeys().push_back(QuatKey(time, Quaternionf::identity));
        const QuaternionCurve back = RoundTrip(track);
        ASSERT_EQ(back.curve.GetKeyCount(), static_cast<int>(c.expected.size()));
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_FLOAT_EQ(back.curve.GetKey(static_cast<int>(i)).time, c.expected[i]) << i;
    }
}

TEST(CompressedAnimationCurve, SlopesTakeFourFloatsPerKeyUnlessATangentIsBroken)
{
    const Quaternionf s(0.5f, -0.5f, 0.25f, 0.0f);
    // In and out slopes match at both keys, so one set of four floats serves each key: 2 x 4 = 8.
    QuaternionCurve smooth = Track({{0, Quaternionf::identity, s, s}, {1, Quaternionf::identity, -s, -s}});
    CompressedAnimationCurve packed;
    packed.CompressQuaternionCurve(smooth);
    EXPECT_EQ(packed.m_Slopes.m_NumItems, 8u) << "4 per key";
    EXPECT_EQ(packed.m_Slopes.m_BitSize, 6);

    QuaternionCurve broken = smooth;
    // Only one component of one key differs now, yet both keys store in and out slopes apart: 2 x
    // 8 = 16.
    broken.curve.GetKeys()[1].outSlope.w = 1.0f;
    packed.CompressQuaternionCurve(broken);
    EXPECT_EQ(packed.m_Slopes.m_NumItems, 16u) << "one broken tangent makes it 8 per key";
    QuaternionCurve back;
    packed.DecompressQuaternionCurve(back);
    // The slopes run from -0.5 to 1, a range of 1.5, and 6 bits cut that into steps of about
    // 0.024. The tolerance of 0.05 covers this.
    EXPECT_NEAR(back.curve.GetKey(1).outSlope.w, 1.0f, 0.05f);
    EXPECT_NEAR(back.curve.GetKey(1).inSlope.w, 0.0f, 0.05f);
    EXPECT_NEAR(back.curve.GetKey(0).outSlope.x, 0.5f, 0.05f);
}

TEST(CompressedAnimationCurve, ValuesLeaveOutTheirLargestComponentWithItsSign)
{
    struct Case
    {
        const char* name;
        Quaternionf value;
        // The low two bits name the component left out, 0 to 3 for x to w, and 4 is added when it
        // was negative. For w = -1 that is 3 | 4 = 7. On a tie in size the first component is
        // taken, so the second case gives 0.
        unsigned header;
    } cases[] = {
        {"w negative", Quaternionf(0, 0, 0, -1), 3 | 4},
        {"|x| = |y| leaves x out", Quaternionf(0.7071068f, -0.7071068f, 0, 0), 0},
        {"y negative", Quaternionf(0.1f, -0.9899495f, 0.1f, 0), 1 | 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CompressedAnimationCurve packed;
        const QuaternionCurve back = RoundTrip(Track({{0, c.value}}), &packed);
        EXPECT_EQ(packed.m_Values.m_Data[0] & 7u, c.header);
        // The missing component follows from unit length: with 0.1, 0.1 and 0 stored, y is the
        // root of 1 - 0.02, about 0.99, and the sign bit makes it negative. Since the sign
        // survives, the components are compared directly, although a negated quaternion would be
        // the same rotation.
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(back.curve.GetKey(0).value[k], c.value[k], 0.01f) << k;
    }
}

TEST(CompressedAnimationCurve, AConstantRotationRoundTripsWithItsModesAndPath)
{
    const Quaternionf rotation = Normalize(Quaternionf(0.2f, 0.4f, -0.1f, 0.9f));
    QuaternionCurve track = Track({{0, rotation}, {0.5f, rotation}, {2, rotation}});
    track.curve.SetPreInfinity(kInfinityPingPong);
    track.curve.SetPostInfinity(kInfinityLoop);
    QuaternionCurve back;
    // The target is filled and sampled first, so a key or cached sample that outlived the
    // unpacking would show. That is also why the round-trip helper, which unpacks into a new
    // track, is not used here.
    back.curve.GetKeys().push_back(QuatKey(9, Quaternionf()));
    back.curve.SampleClamped(9.0f);
    CompressedAnimationCurve packed;
    packed.CompressQuaternionCurve(track);
    packed.DecompressQuaternionCurve(back);
    EXPECT_EQ(back.path, "Root/Arm");
    EXPECT_EQ(back.curve.GetPreInfinity(), kInfinityPingPong);
    EXPECT_EQ(back.curve.GetPostInfinity(), kInfinityLoop);
    EXPECT_EQ(back.curve.GetClampedCache().start, kInf) << "the caches start over";
    ASSERT_EQ(back.curve.GetKeyCount(), 3);
    for (const auto& key : back.curve.GetKeys())
    {
        // All slopes are 0, so their range is 0 as well; unpacking has to give exact zeros and no
        // NaN from that range.
        EXPECT_EQ(key.inSlope, Quaternionf(0, 0, 0, 0));
        EXPECT_EQ(key.outSlope, Quaternionf(0, 0, 0, 0));
        // Equal inputs pack to equal bits, so the keys match each other exactly, although they
        // match the original rotation only within the tolerance below.
        EXPECT_EQ(key.value, back.curve.GetKey(0).value) << "every key the same";
    }
    // 1.3 lies between the keys at 0.5 and 2, so this checks that interpolating between equal keys
    // stays on the rotation.
    const Quaternionf sampled = back.curve.SampleClamped(1.3f);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(sampled[k], rotation[k], 0.01f);
}

TEST(CompressedAnimationCurve, InfiniteStepSlopesPackAsTheSteepestFiniteOnes)
{
    QuaternionCurve track = Track({{0, Quaternionf::identity, Quaternionf(0, 0, 0, 0), Quaternionf(0, 0, 0, kInf)},
                                   {1, Quaternionf::identity, Quaternionf(2, -1, 0, 0), Quaternionf(2, -1, 0, 0)}});
    CompressedAnimationCurve packed;
    // False tells the caller that the track had infinite slopes; the record is filled all the same
    // and can be unpacked.
    EXPECT_FALSE(packed.CompressQuaternionCurve(track));
    // The finite slopes run from -1 to 2, which gives 3. Had the infinite one counted, the range
    // would be infinite and the other slopes could not be recovered from it.
    EXPECT_EQ(packed.m_Slopes.m_Range, 3.0f) << "the finite slopes only";
    QuaternionCurve back;
    packed.DecompressQuaternionCurve(back);
    // The infinite slope takes the top of the finite range, 2.
    EXPECT_FLOAT_EQ(back.curve.GetKey(0).outSlope.w, 2.0f);
    for (const auto& key : back.curve.GetKeys())
    {
        for (int k = 0; k < 4; ++k)
            EXPECT_TRUE(std::isfinite(key.inSlope[k]) && std::isfinite(key.outSlope[k]));
    }
}

TEST(CompressedAnimationCurve, ARecordThatDoesNotHoldItsItemsUnpacksToNothing)
{
    CompressedAnimationCurve packed;
    packed.CompressQuaternionCurve(Track({{0, Quaternionf::identity}, {1, Quaternionf::identity}}));
    // Two keys were packed, so a count of 3 asks for more bytes than are there.
    packed.m_Values.m_NumItems = 3;
    EXPECT_STREQ(packed.CheckConsistency(), "its items need more bytes than its data holds");
    // One item does fit in the data, so the size check passes and the disagreement with the two
    // stored times is what gets reported.
    packed.m_Values.m_NumItems = 1;
    EXPECT_STREQ(packed.CheckConsistency(), "its times, values and slopes disagree in key count");
    // The target starts with a key of its own, so a count of 0 shows that a bad record clears the
    // track and does not leave the old key behind.
    QuaternionCurve back = Track({{5, Quaternionf::identity}});
    packed.DecompressQuaternionCurve(back);
    EXPECT_EQ(back.curve.GetKeyCount(), 0);
}

// Compressed clips -------------------------------------------------------------------------
// (The program registers the clip class with the object model in AnimationClipTests.)

TEST(CompressedClip, WritingReportsNegativeTimesOncePerWrite)
{
    AnimationClip* clip = NewClip("Swing");
    clip->SetCompressed(true);
    // Two of the three tracks have negative keys, yet each write logs one message. Writing twice
    // gives two, so the report is not held back after the first.
    clip->GetRotationCurves().push_back(Track({{-0.5f, Quaternionf::identity}, {0.5f, Quaternionf::identity}}));
    clip->GetRotationCurves().push_back(Track({{-1.0f, Quaternionf::identity}}));
    clip->GetRotationCurves().push_back(Track({{0.0f, Quaternionf::identity}}));
    LogRecorder log;
    const std::vector<uint8_t> bytes = WriteClipBytes(*clip);
    WriteClipBytes(*clip);
    const std::string message = "Animation Clip Swing contains negative time keys. This may cause your animation to "
                                "look wrong, as negative time keys are not supported in compressed animation clips!";
    ASSERT_EQ(LoggedTexts(log), std::vector<std::string>({message, message}));
    for (const LoggedMessage& line : log.Get())
    {
        EXPECT_EQ(line.mode, kLogModeLog);
        EXPECT_EQ(line.file, "Runtime/Animation/AnimationClip");
        // File and line are compared as literals, so the message has to go on carrying these
        // values even if the code that logs it moves.
        EXPECT_EQ(line.line, 995);
        EXPECT_EQ(line.contextInstanceID, clip->GetInstanceID());
    }

    // The plain rotation vector is written empty; the packed one carries the tracks.
    const size_t afterFlag = 4 + 8 + 4;
    // The offset is the name's length word, "Swing" padded to 8 bytes, and the flag padded to 4,
    // 16 in all. A name that pads to another size would move it. The empty plain vector is only
    // its count, so the packed count is the next word.
    int32_t plainCount = -1, packedCount = -1;
    std::memcpy(&plainCount, bytes.data() + afterFlag, 4);
    std::memcpy(&packedCount, bytes.data() + afterFlag + 4, 4);
    EXPECT_EQ(plainCount, 0);
    EXPECT_EQ(packedCount, 3);

    AnimationClip* back = NewClip("");
    // The recorder still holds the two messages from writing; clearing it lets the next checks
    // show that reading logs nothing.
    log.Clear();
    EXPECT_EQ(ReadClipBytes(*back, bytes), bytes.size());
    EXPECT_TRUE(log.Get().empty());
    ASSERT_EQ(back->GetRotationCurves().size(), 3u);
    // The keys at -0.5 and 0.5 were both moved by 0.5, so they return as 0 and 1; the original
    // start is not restored.
    EXPECT_EQ(back->GetRotationCurves()[0].curve.GetKey(0).time, 0.0f) << "the track comes back shifted to 0";
    EXPECT_FLOAT_EQ(back->GetRotationCurves()[0].curve.GetKey(1).time, 1.0f);
    DeleteObject(back);
    DeleteObject(clip);
}

TEST(CompressedClip, StepSlopesAreReportedOncePerClip)
{
    AnimationClip* clip = NewClip("Stepper");
    clip->SetCompressed(true);
    // Both tracks have an infinite out slope, but a single write logs one warning for the clip,
    // not one per track.
    for (int i = 0; i < 2; ++i)
    {
        clip->GetRotationCurves().push_back(
            Track({{0, Quaternionf::identity, Quaternionf(), Quaternionf(kInf, 0, 0, 0)}, {1, Quaternionf::identity}}));
    }
    LogRecorder log;
    WriteClipBytes(*clip);
    ASSERT_EQ(log.Get().size(), 1u);
    EXPECT_EQ(log.Get()[0].text, "Animation Clip Stepper has rotation keys with infinite (step) slopes. Compressed "
                                 "animation clips store them as the steepest finite slope of their track.");
    EXPECT_EQ(log.Get()[0].mode, kLogModeWarning);
    DeleteObject(clip);
}
} // namespace
