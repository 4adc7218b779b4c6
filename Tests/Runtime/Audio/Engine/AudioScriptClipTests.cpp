// Script-made clips without a script runtime (a stand-in reader through the
// audio script service), sample data in and out of clips, the sample
// conversions, and the reverb filter's and zone's values.

#include <cstring>
#include <functional>

#include "Runtime/Audio/AudioConversion.h"
#include "Runtime/Audio/AudioReverbFilter.h"
#include "Runtime/Audio/AudioScriptService.h"
#include "Tests/Runtime/Audio/Engine/AudioTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
// Readers answer with the running sample index; the calls can be made to fail.
class StandInReader : public AudioScriptService
{
public:
    // The running index also advances on a failing call. The block after a failure therefore still
    // holds its own indices, and a 99 found in a clip would show that the output of a failed call
    // was used.
    bool ReadClip(AudioClip&, float* samples, int count) override
    {
        counts.push_back(count);
        // The count is pushed first, so failCall counts from 1. Its default of 0 matches no call,
        // because the size is at least 1 here.
        const bool fails = failCall == static_cast<int>(counts.size());
        for (int i = 0; i < count; ++i, ++next)
            samples[i] = fails ? 99.0f : static_cast<float>(next);
        return !fails;
    }
    void SetClipPosition(AudioClip&, int position) override { positions.push_back(position); }

    std::vector<int> counts;
    std::vector<int> positions;
    int failCall = 0;
    int next = 0;
};

struct ScriptClipTest : AudioTest
{
    // The clip is created without bytes and gets its sound from InitScriptClip. A failed init is
    // reported here, but the clip is still returned.
    AudioClip& NewScriptClip(int frames, int channels, bool stream, const char* name = "Made")
    {
        AudioClip& clip = NewClip({}, Mixer::kSoundTypeUnknown, kAudioClipDecompressOnLoad, false, name, false);
        EXPECT_TRUE(clip.InitScriptClip(name, frames, channels, 44100, false, stream));
        return clip;
    }
    // The length is given in frames, so the buffer holds frames times channels floats. Each starts
    // at -7, a value the tests never store, so a sample that GetData left alone can be recognised.
    std::vector<float> Data(AudioClip& clip, unsigned frames, int offset)
    {
        std::vector<float> samples(static_cast<size_t>(frames) * clip.GetChannelCount(), -7.0f);
        clip.GetData(samples.data(), frames, offset);
        return samples;
    }

    // The order of these two members matters: they are destroyed in reverse, so the installed
    // service is taken down before the reader it refers to.
    StandInReader reader;
    ScopedService<AudioScriptService> installed{reader};
};
} // namespace

TEST_F(ScriptClipTest, AScriptClipIsAUserSoundOfFloatFramesReadInWholeBlocks)
{
    AudioClip& clip = NewScriptClip(44100, 2, false);
    unsigned bytes = 0;
    ASSERT_NE(clip.GetSound(), nullptr);
    clip.GetSound()->getLength(&bytes, Mixer::kTimeUnitPCMBytes);
    // 44100 frames of 2 channels at 4 bytes per float make 352800 bytes.
    EXPECT_EQ(bytes, 352800u);
    EXPECT_EQ(clip.GetSampleCount(), 44100u);
    EXPECT_TRUE(clip.GetSoundMode() & Mixer::kModeOpenUser);
    EXPECT_FALSE(clip.GetSoundMode() & Mixer::kModeCreateStream);
    EXPECT_TRUE(clip.IsReadyToPlay());
    // 4096 floats hold 2048 stereo frames; every call asks for exactly that.
    ASSERT_FALSE(reader.counts.empty());
    // The clip needs 88200 floats, which is 21 blocks of 4096 and 2184 more. The last request must
    // still be for a whole block, not for the remainder.
    for (int count : reader.counts)
        EXPECT_EQ(count, 4096);
    // The blocks follow one another without a gap, across the kit's own reads.
    const std::vector<float> samples = Data(clip, 44100, 0);
    // The odd step makes the checked indices alternate between left and right samples. Every index
    // stays below 2 to the 24th, so a float holds it exactly and equality is a fair test.
    for (size_t i = 0; i < samples.size(); i += 997)
        ASSERT_EQ(samples[i], static_cast<float>(i)) << i;

    AudioClip& odd = NewScriptClip(100, 3, true, "Odd");
    EXPECT_TRUE(odd.GetSoundMode() & Mixer::kModeCreateStream);
    // A block is cut down to whole frames: 4096 / 3 gives 1365 frames, and 1365 * 3 is 4095
    // floats.
    EXPECT_EQ(ScriptClipBlockFloats(3), 4095);
}

TEST_F(ScriptClipTest, AReaderThatFailsLosesOnlyItsBlock)
{
    // The failure has to be arranged before the clip is made, since a clip that is not streamed
    // already reads while it is being created. The mono clip spans three blocks, so the second
    // call covers samples 4096 to 8191. Those become silence, and the third block begins at 8192
    // as if nothing had happened.
    reader.failCall = 2;
    AudioClip& clip = NewScriptClip(3 * 4096, 1, false);
    const std::vector<float> samples = Data(clip, 3 * 4096, 0);
    EXPECT_EQ(samples[4095], 4095.0f);
    EXPECT_EQ(samples[4096], 0.0f);
    EXPECT_EQ(samples[8191], 0.0f);
    EXPECT_EQ(samples[8192], 8192.0f);
}

TEST_F(ScriptClipTest, RefusedArgumentsLeaveNoSoundAndAnError)
{
    struct Case
    {
        int frames, channels, frequency;
        bool stream;
        const char* why;
    };
    // Each row breaks one rule, so the single expected message is unambiguous. In the last two,
    // the frame and channel counts are each allowed, but 2147483647 * 8 floats do not fit in 32
    // bits. Streaming does not lift that limit, although such a clip would not be filled at once.
    const Case cases[] = {
        {0, 1, 44100, false, "its length must be at least one sample frame, not 0"},
        {-5, 1, 44100, true, "its length must be at least one sample frame, not -5"},
        {10, 0, 44100, false, "it must have 1 to 8 channels, not 0"},
        {10, 9, 44100, false, "it must have 1 to 8 channels, not 9"},
        {10, 1, 0, false, "its frequency must be 1 to 384000 Hz, not 0"},
        {10, 1, -44100, false, "its frequency must be 1 to 384000 Hz, not -44100"},
        {0x7FFFFFFF, 8, 44100, false, "its 2147483647 frames of 8 channels are more than a clip can hold"},
        {0x7FFFFFFF, 8, 44100, true, "its 2147483647 frames of 8 channels are more than a clip can hold"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        AudioClip& clip = NewClip({}, Mixer::kSoundTypeUnknown, kAudioClipDecompressOnLoad, false, "Bad", false);
        EXPECT_FALSE(clip.InitScriptClip("Bad", c.frames, c.channels, c.frequency, false, c.stream));
        EXPECT_EQ(clip.GetSound(), nullptr);
        EXPECT_FALSE(clip.IsReadyToPlay());
        // This stops the test when the count is wrong, because the next checks read entry 0.
        ASSERT_EQ(log.Entries().size(), 1u) << c.why;
        EXPECT_EQ(log.Entries()[0].message, std::string("AudioClip.Create refused 'Bad': ") + c.why);
        EXPECT_EQ(log.Entries()[0].type, kLogTypeError);
    }
}

TEST_F(ScriptClipTest, SetDataAndGetDataWarnPastTheEndAndWrapWithoutAGap)
{
    AudioClip& clip = NewScriptClip(8, 2, false, "Short");
    // Twenty floats are 10 stereo frames, two more than the clip holds. Dividing by 32 gives
    // values a float stores exactly, so they can be compared with equality after the round trip.
    std::vector<float> ramp(20);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / 32.0f;
    {
        LogCapture log;
        clip.SetData(ramp.data(), 10, 0);
        EXPECT_EQ(log.Messages(), std::vector<std::string>{"Data too long to fit the audioclip: Short. 2 sample(s) discarded"});
    }
    {
        LogCapture log;
        const std::vector<float> back = Data(clip, 10, 0);
        EXPECT_EQ(log.Messages(), std::vector<std::string>{"Data longer than the AudioClip: Short. 8 sample(s) copied"});
        EXPECT_EQ(std::vector<float>(back.begin(), back.begin() + 16), std::vector<float>(ramp.begin(), ramp.begin() + 16));
        // The 8 frames of 2 channels fill indices 0 to 15, so index 16 is the first that must
        // still hold the fill value.
        EXPECT_EQ(back[16], -7.0f) << "nothing written past the clip's length";
    }
    // Frames 6, 7, then 0, 1, 2: the second region starts where the first stopped.
    const float wrapped[] = {0.5f, -0.5f, 0.25f, -0.25f, 0.125f, -0.125f, 1.0f, -1.0f, 0.75f, -0.75f};
    clip.SetData(wrapped, 5, 6);
    EXPECT_EQ(Data(clip, 5, 6), std::vector<float>(std::begin(wrapped), std::end(wrapped)));
    // Frame 3 lies outside the wrapped write, which ended at frame 2, so it still has ramp values
    // 6 and 7.
    EXPECT_EQ(Data(clip, 1, 3), (std::vector<float>{ramp[6], ramp[7]}));

    LogCapture log;
    // Negative offsets are not wrapped backwards: each call is refused with one message of its
    // own.
    clip.SetData(wrapped, 1, -1);
    clip.GetData(ramp.data(), 1, -3);
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"AudioClip.SetData: the offset must not be negative, not -1",
                                                        "AudioClip.GetData: the offset must not be negative, not -3"}));
}

TEST_F(ScriptClipTest, StreamedClipsRefuseSampleData)
{
    AudioClip& clip = NewScriptClip(100, 1, true, "Streamed");
    float samples[4] = {};
    LogCapture log;
    clip.SetData(samples, 4, 0);
    clip.GetData(samples, 4, 0);
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Cannot set data on streamed sample",
                                                        "Cannot get data from streamed sample"}));
}

TEST_F(ScriptClipTest, SetDataSamplesOutliveAKitReload)
{
    // Creating the clip fills it from the reader. Were the reload to ask the reader again, the
    // clip would hold later running indices instead of the four values set here.
    AudioClip& clip = NewScriptClip(4, 1, false);
    const float set[] = {0.5f, 0.25f, -0.5f, -0.25f};
    clip.SetData(set, 4, 0);
    manager->ReloadAudioSystem();
    EXPECT_EQ(Data(clip, 4, 0), std::vector<float>(std::begin(set), std::end(set)));
}

TEST_F(ScriptClipTest, IntegerClipsConvertTheirOwnFormatBothWays)
{
    // A 16-bit WAV clip stores what SetData gives it at its own precision.
    AudioClip& clip = NewClip(MakeWav(std::vector<float>(4, 0.0f), 1, kRate), Mixer::kSoundTypeWAV);
    // In 16 bits 1.0 has no exact value and clamps to 32767, read back as 32767 / 32768. The last
    // value scales to about 0.33 and truncates to 0, while 0.5 and -1.0 survive unchanged.
    const float set[] = {0.5f, -1.0f, 1.0f, 0.00001f};
    clip.SetData(set, 4, 0);
    EXPECT_EQ(Data(clip, 4, 0), (std::vector<float>{0.5f, -1.0f, 32767.0f / 32768.0f, 0.0f}));
}

TEST(AudioConversion, IntegersScaleTruncateAndClampFloatsCopy)
{
    struct Case
    {
        int format;
        float in;
        std::vector<uint8_t> bytes;
        float back;
    };
    // Bytes are expected in little-endian order: 0.25 in 24 bits is 0x200000, stored as 00 00 20.
    // Truncation shows in 0.0078 * 128, about 0.998, which becomes 0 and not 1. In 32 bits 1.0
    // clamps to 2147483647, yet reads back as 1.0 because a float rounds that integer up to 2 to
    // the 31st. The float format is copied, so 1.5 is not clamped.
    const Case cases[] = {
        {Mixer::kSoundFormatPCM8, 0.5f, {0x40}, 0.5f},
        {Mixer::kSoundFormatPCM8, 1.0f, {0x7F}, 127.0f / 128.0f},
        {Mixer::kSoundFormatPCM8, -1.5f, {0x80}, -1.0f},
        {Mixer::kSoundFormatPCM8, 0.0078f, {0x00}, 0.0f},
        {Mixer::kSoundFormatPCM16, -0.5f, {0x00, 0xC0}, -0.5f},
        {Mixer::kSoundFormatPCM16, 2.0f, {0xFF, 0x7F}, 32767.0f / 32768.0f},
        {Mixer::kSoundFormatPCM24, 0.25f, {0x00, 0x00, 0x20}, 0.25f},
        {Mixer::kSoundFormatPCM24, -1.0f, {0x00, 0x00, 0x80}, -1.0f},
        {Mixer::kSoundFormatPCM32, -0.75f, {0x00, 0x00, 0x00, 0xA0}, -0.75f},
        {Mixer::kSoundFormatPCM32, 1.0f, {0xFF, 0xFF, 0xFF, 0x7F}, 1.0f},
        {Mixer::kSoundFormatPCMFloat, 1.5f, {0x00, 0x00, 0xC0, 0x3F}, 1.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " value " << c.in);
        std::vector<uint8_t> bytes(c.bytes.size(), 0xEE);
        // Both conversions take a begin and an end pointer for the input only. The output must
        // already have room, here one sample of the format's width.
        ConvertFromFloat(c.format, &c.in, &c.in + 1, bytes.data());
        EXPECT_EQ(bytes, c.bytes);
        float back = -9.0f;
        ConvertToFloat(c.format, bytes.data(), bytes.data() + bytes.size(), &back);
        EXPECT_FLOAT_EQ(back, c.back);
    }
    LogCapture log;
    uint8_t untouched = 0xEE;
    const float one = 1.0f;
    // A format without a conversion logs a message and leaves the output byte as it was.
    ConvertFromFloat(9, &one, &one + 1, &untouched);
    EXPECT_EQ(untouched, 0xEE);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Conversion from this format NOT supported"});
}

TEST(AudioReverb, APresetFillsItsValuesAndKeepsThemAfterTheUserPreset)
{
    AudioReverbSettings settings;
    // These two values are set before the preset is applied and are expected again at positions 0
    // and 6 of the unit parameters: the preset does not replace them.
    settings.dryLevel = -500.0f;
    settings.reflectionsDelay = 0.05f;
    settings.reverbPreset = 11;
    settings.ApplyPreset();
    const std::array<float, 14> hangar = {-500.0f, -1000.0f, -1000.0f, 10.05f, 0.23f, -602.0f, 0.05f,
                                          198.0f,  0.03f,    100.0f,   100.0f, 5000.0f, 0.0f,  250.0f};
    EXPECT_EQ(settings.UnitParameters(), hangar);
    // Switching to the user preset and applying it must change nothing, so a user starts editing
    // from the hangar values.
    settings.reverbPreset = kReverbPresetUser;
    settings.ApplyPreset();
    EXPECT_EQ(settings.UnitParameters(), hangar);
}

TEST(AudioReverb, TheConsistencyCheckClampsEveryLevelButTheReflectionsDelay)
{
    AudioReverbSettings settings;
    settings.decayTime = 0.0f;
    settings.hfReference = 30000.0f;
    settings.reflectionsDelay = 5.0f;
    // NaN fails every ordered comparison, so a plain minimum and maximum test could let it pass.
    // The clamp has to turn it into 0, the value expected below.
    settings.roomRolloff = std::nanf("");
    settings.Clamp();
    EXPECT_EQ(settings.decayTime, 0.1f);
    EXPECT_EQ(settings.hfReference, 20000.0f);
    EXPECT_EQ(settings.reflectionsDelay, 5.0f);
    EXPECT_EQ(settings.roomRolloff, 0.0f);
    AudioReverbSettings defaults;
    defaults.Clamp();
    EXPECT_EQ(defaults.roomRolloff, 10.0f) << "the default is inside its range";
}

TEST_F(AudioTest, AReverbZoneOfItsOwnValuesKeepsTheOffRowsOtherFields)
{
    AudioReverbZone zone;
    zone.reverbPreset = kReverbPresetUser;
    // Only the room level is set by hand. The flags, environment and diffusion checked below must
    // therefore come from the base values.
    zone.own.room = -500;
    const Mixer::ReverbProperties properties = zone.BuildProperties();
    EXPECT_EQ(properties.room, -500);
    EXPECT_EQ(properties.flags, 0x33Fu);
    EXPECT_EQ(properties.environment, -1);
    EXPECT_EQ(properties.envDiffusion, 1.0f);
    EXPECT_EQ(GetReverbPreset(23).modulationDepth, 0.348f);
    EXPECT_EQ(GetReverbPreset(25).modulationDepth, 0.31f);

    zone.position = Vector3f(1.0f, 2.0f, 3.0f);
    zone.Activate(*manager->GetSystem());
    ASSERT_NE(zone.reverb, nullptr);
    Mixer::ReverbProperties kept;
    // The values are read back from the kit's own reverb object, so this checks what Activate
    // handed over and not just what the zone remembers.
    zone.reverb->getProperties(&kept);
    EXPECT_EQ(kept.room, -500);
    Mixer::Vector place;
    zone.reverb->get3DAttributes(&place, nullptr, nullptr);
    EXPECT_EQ(place.z, 3.0f);
    // The zone is released while the system that made its reverb is still running, and the pointer
    // is cleared with it.
    zone.Release();
    EXPECT_EQ(zone.reverb, nullptr);
}

TEST_F(AudioTest, TheReverbFilterPassesItsValuesToAnSFXReverbUnitThatPassesSoundThrough)
{
    // The engine never enters the class; the test does, to add one.
    if (!Object::GetClassInfo(AudioReverbFilter::kClassID))
        AudioReverbFilter::RegisterClass();
    GameObject& object = NewObject("Reverb");
    auto& filter = *static_cast<AudioReverbFilter*>(AddTestComponent(object, AudioReverbFilter::kClassID));
    // The preset is chosen before the filter joins the manager, which is when the test expects its
    // unit to carry the values.
    filter.GetSettings().reverbPreset = 11;
    filter.AddToManager();
    Mixer::DSP* unit = filter.GetDSPIfAny();
    ASSERT_NE(unit, nullptr);
    int type = 0;
    unit->getType(&type);
    EXPECT_EQ(type, Mixer::kDSPTypeSFXReverb);
    float decay = 0.0f;
    // Parameter 3 is the same slot as index 3 of the unit parameters, where preset 11 has its
    // 10.05.
    unit->getParameter(3, &decay);
    EXPECT_EQ(decay, 10.05f);
}
