// The kit's mixer rendered through OpenAL Soft's loopback device: what
// comes out is the mix, frame for frame, so starts, gains, pans and pitches
// are checked on the samples themselves. Renders are whole mixing blocks
// (1024 frames), so each render hears every change made before it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Tests/Runtime/Audio/Mixer/MixerTestSupport.h"
#include "Tools/SoundFileWriter/SoundFileWriter.h"

using namespace Mixer;

namespace
{
std::vector<float> Constant(float value, int frames, int channels = 1)
{
    return std::vector<float>(static_cast<size_t>(frames) * channels, value);
}

// Takes interleaved stereo. The start is counted in frames, hence the doubling for the pointer,
// and must not exceed the frame count or the unsigned length wraps round.
double Rms(const std::vector<float>& frames, int channel, size_t from = 0)
{
    return ChannelRms(frames.data() + from * 2, frames.size() / 2 - from, 2, channel);
}

// The equal-power centre gain, the square root of one half: the squares of both sides add up to 1.
constexpr float kCentre = 0.70710678f;
} // namespace

TEST_F(MixerTest, TheLoopbackPlaysTheMixUnchanged)
{
    Channel channel = Play(MakeSound(Constant(0.5f, 4096), 1));
    ASSERT_TRUE(channel);
    const std::vector<float> out = Render(2048);
    // The odd stride visits left and right samples in turn. Each should be 0.5 * 0.7071, about
    // 0.35355, from the very first frame, so a fade-in at the start would fail here.
    for (size_t i = 0; i < out.size(); i += 101)
        ASSERT_FLOAT_EQ(out[i], 0.5f * kCentre) << "sample " << i;
}

// A paused voice counts as playing and holds position 0 while the clock runs on by the 2048
// rendered frames. The variables start at the opposite values, so the calls have to write them.
TEST_F(MixerTest, ChannelsMadePausedStaySilentAndKeepTheirPlace)
{
    Channel channel = Play(MakeSound(SineFrames(441.0f, kRate, 4096), 1), true);
    EXPECT_EQ(FirstSoundingFrame(Render(2048), 2), -1);
    EXPECT_EQ(Clock(), 2048u);
    bool playing = false;
    EXPECT_EQ(channel.isPlaying(&playing), kOK);
    EXPECT_TRUE(playing);
    unsigned position = 1;
    EXPECT_EQ(channel.getPosition(&position, kTimeUnitPCM), kOK);
    EXPECT_EQ(position, 0u);
}

TEST_F(MixerTest, ADelayedStartLandsOnItsClockFrameAndStartsShareTheClock)
{
    Sound* sound = MakeSound(Constant(0.5f, 8192), 1);
    // An uneven length, so that the later start is not measured from a block boundary of the
    // output.
    Render(300);
    const uint64_t rendered = 300;
    // Holds the mixer while the clock is read and both voices are set up. Without the lock a block
    // could be mixed in between, and the two starts would no longer be sure to share one clock
    // reading.
    system->lockDSP();
    const uint64_t clock = Clock();
    Channel first = Play(sound, true);
    Channel second = Play(sound, true);
    for (Channel* channel : {&first, &second})
    {
        const uint64_t start = clock + 1500;
        ASSERT_EQ(channel->setDelay(kDelayDSPClockStart, static_cast<unsigned>(start >> 32), static_cast<unsigned>(start)),
                  kOK);
        channel->setPaused(false);
    }
    ASSERT_EQ(second.setPan(1.0f), kOK);
    system->unlockDSP();
    const std::vector<float> out = Render(4096);
    // The clock can be ahead of the frames handed out, since mixing goes in whole blocks. If it
    // reads 1024 after the 300 frames, the start is at 2524 on the clock and at 2224 in the next
    // render.
    const long expected = static_cast<long>(clock + 1500 - rendered);
    EXPECT_EQ(FirstSoundingFrame(out, 2), expected);
    // The second voice, panned hard right, starts in the same frame.
    EXPECT_FLOAT_EQ(out[2 * expected + 1], 0.5f * kCentre + 0.5f);
    // One frame earlier the right side is still silent, so the second voice is not early either.
    // The left side was covered by the search above.
    EXPECT_FLOAT_EQ(out[2 * (expected - 1) + 1], 0.0f);
}

TEST_F(MixerTest, EndedAndTakenOverVoicesAnswerInvalidHandle)
{
    Channel ended = Play(MakeSound(Constant(0.5f, 100), 1));
    Render(1024);
    bool playing = true;
    // A handle whose voice has ended returns an error but still writes false, so a caller that
    // ignores the result does not see it as playing.
    EXPECT_EQ(ended.isPlaying(&playing), kErrInvalidHandle);
    EXPECT_FALSE(playing);

    Sound* loop = MakeSound(Constant(0.1f, 1000), 1, kMode2D | kModeLoopNormal);
    std::vector<Channel> channels;
    // Start opened the system with 100 voices and the ended one is free again, so these loops fill
    // it exactly.
    for (int i = 0; i < 100; ++i)
        channels.push_back(Play(loop));
    // The 101st takes over the oldest of equal importance; its old handle is forgotten.
    Channel extra = Play(loop);
    ASSERT_TRUE(extra);
    // Same voice index, yet the old handle is refused: a stale handle cannot change the sound that
    // took its place.
    EXPECT_EQ(extra.GetIndex(), channels[0].GetIndex());
    EXPECT_EQ(channels[0].setVolume(0.5f), kErrInvalidHandle);
    EXPECT_EQ(channels[1].setVolume(0.5f), kOK);
    EXPECT_EQ(extra.setVolume(0.5f), kOK);
    // Nothing less important left: a more important voice stays.
    for (Channel& channel : channels)
        channel.setPriority(0);
    // Lower numbers are more important. With every voice at 0, the new sound at its default
    // priority finds none it may replace, so the call fails and the handle stays empty.
    extra.setPriority(0);
    Channel refused;
    EXPECT_EQ(system->playSound(kChannelFree, loop, false, &refused), kErrChannelAlloc);
    EXPECT_FALSE(refused);
}

TEST_F(MixerTest, PanAndBalancePlaceTheSoundBetweenTheSpeakers)
{
    struct Case
    {
        const char* what;
        int channels;
        float pan;
        float left;
        float right;
    };
    // Mono is panned with equal power, from 0.7071 on both sides to full gain on one. Stereo is
    // balanced instead: pan 0.5 halves the left, 0.5 to 0.25, and leaves the right alone.
    const Case cases[] = {
        {"mono centre", 1, 0.0f, 0.5f * kCentre, 0.5f * kCentre},
        {"mono left", 1, -1.0f, 0.5f, 0.0f},
        {"mono right", 1, 1.0f, 0.0f, 0.5f},
        {"stereo centre", 2, 0.0f, 0.5f, 0.5f},
        {"stereo balance right", 2, 0.5f, 0.25f, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Made paused so that the pan is in place before the first block is mixed.
        Channel channel = Play(MakeSound(Constant(0.5f, 4096, c.channels), c.channels), true);
        channel.setPan(c.pan);
        channel.setPaused(false);
        const std::vector<float> out = Render(1024);
        // Samples 100 and 101 are the left and right of frame 50.
        EXPECT_NEAR(out[100], c.left, 1e-6);
        EXPECT_NEAR(out[101], c.right, 1e-6);
        channel.stop();
        // Mixes a block after the stop, so nothing of this case reaches the next one.
        Render(1024);
    }
}

TEST_F(MixerTest, FrequencyResamplesAndNegativeFrequencyPlaysBackwards)
{
    const std::vector<float> tone = SineFrames(441.0f, kRate, kRate, 1);
    Channel normal = Play(MakeSound(tone, 1));
    // 20480 frames last about 0.46 s, which at 441 Hz is roughly 410 crossings. At double speed
    // they use 40960 of the 44100 source frames, so the tone does not run out while it is counted.
    const int crossings = ZeroCrossings(Render(20 * 1024), 2, 0);
    normal.stop();
    Channel doubled = Play(MakeSound(tone, 1), true);
    doubled.setFrequency(2.0f * kRate);
    doubled.setPaused(false);
    const std::vector<float> fast = Render(20 * 1024);
    EXPECT_NEAR(ZeroCrossings(fast, 2, 0), 2 * crossings, 3);
    // The one-second sound at double speed is over after half a second.
    Render(2048);
    // By now (20480 + 2048) * 2 = 45056 source frames have been asked for, more than the 44100
    // there are.
    bool playing = true;
    EXPECT_EQ(doubled.isPlaying(&playing), kErrInvalidHandle);

    // A rising ramp played backwards falls.
    std::vector<float> ramp(4096);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / 4096.0f;
    Channel backwards = Play(MakeSound(ramp, 1, kMode2D | kModeLoopNormal), true);
    backwards.setFrequency(-static_cast<float>(kRate));
    // Playing back from 4000, the 1024 frames end near 2977 and never reach the start of the ramp,
    // where the loop would jump up to its high end.
    backwards.setPosition(4000, kTimeUnitPCM);
    backwards.setPaused(false);
    const std::vector<float> falling = Render(1024);
    // Compares left samples ten frames apart; starting at 11 keeps i - 10 inside the render.
    for (int i = 11; i < 1000; i += 37)
        EXPECT_LT(falling[2 * i], falling[2 * (i - 10)]) << "frame " << i;
}

// Blocks that cross a sound's end read its frames gathered across the
// join: round to the start for a loop, silence after the end otherwise.
// Each output frame is the interpolation between the two frames it falls
// between, the second of them past the end taken from the start (or 0).
TEST_F(MixerTest, BlocksAcrossTheEndReadTheFramesRoundTheLoopOrSilence)
{
    // Not a multiple of the 1024-frame block, so the end falls inside a block.
    constexpr int kLength = 1500;
    std::vector<float> frames(kLength);
    // 37 shares no factor with 1500, so the frames all differ and neighbours lie far apart:
    // reading a wrong one shows. The values start at 0.1, which keeps them distinct from the
    // silence after the end.
    for (int i = 0; i < kLength; ++i)
        frames[i] = 0.1f + 0.8f * static_cast<float>((i * 37) % kLength) / kLength;
    const struct
    {
        bool loop;
        double pitch;
    } cases[] = {{true, 1.0}, {true, 1.5}, {true, 0.75}, {false, 1.0}, {false, 1.5}};
    for (const auto& c : cases)
    {
        Channel channel = Play(MakeSound(frames, 1, kMode2D | (c.loop ? kModeLoopNormal : kModeLoopOff)), true);
        channel.setFrequency(static_cast<float>(c.pitch * kRate));
        channel.setPaused(false);
        const std::vector<float> out = Render(4 * 1024);
        // The wrap holds for any number of rounds: at pitch 1.5 the 4096 output frames cover 6144
        // source frames and cross the join four times.
        auto frame = [&](int64_t i) { return c.loop ? frames[i % kLength] : i < kLength ? frames[i] : 0.0f; };
        for (int j = 0; j < 4 * 1024; ++j)
        {
            const double at = j * c.pitch;
            const int64_t i = static_cast<int64_t>(at);
            const float t = static_cast<float>(at - static_cast<double>(i));
            // At pitch 0.75, output frame 1999 falls at 1499.25, so a loop gives three quarters of
            // the last frame and one quarter of frame 0.
            const float expected = (frame(i) + (frame(i + 1) - frame(i)) * t) * kCentre;
            ASSERT_NEAR(out[2 * j], expected, 1e-6f)
                << (c.loop ? "looping" : "one-shot") << " at pitch " << c.pitch << ", frame " << j;
        }
        channel.stop();
    }
}

TEST_F(MixerTest, ThreeDPlacingTakesTheRolloffGainTheDirectionAndThePanLevel)
{
    // Static because the callback captures nothing: it can take the gain and report the distance
    // only through variables that are not local to the call.
    static float s_Gain = 0.25f;
    static float s_Distance = -1.0f;
    system->set3DRolloffCallback([](Channel, float distance) {
        s_Distance = distance;
        return s_Gain;
    });
    const Vector forward{0.0f, 0.0f, 1.0f};
    const Vector up{0.0f, 1.0f, 0.0f};
    // The listener faces +z with +y up, and its position is not given. The distances expected
    // below are measured from the origin.
    system->set3DListenerAttributes(0, nullptr, nullptr, &forward, &up);
    Sound* sound = MakeSound(Constant(0.5f, 44100), 1, kMode3D | kMode3DCustomRolloff);

    struct Case
    {
        const char* what;
        Vector position;
        float panLevel;
        float spread;
        float left;
        float right;
    };
    // The rolloff turns 0.5 into 0.125. Pan level 0 ignores both rolloff and direction and plays
    // as in 2D, at 0.5 * kCentre. A spread of 360 loses the direction but keeps the rolloff.
    const Case cases[] = {
        {"ahead", {0.0f, 0.0f, 2.0f}, 1.0f, 0.0f, 0.125f * kCentre, 0.125f * kCentre},
        {"to the right", {3.0f, 0.0f, 0.0f}, 1.0f, 0.0f, 0.0f, 0.125f},
        {"to the left, pan level 0", {-3.0f, 0.0f, 0.0f}, 0.0f, 0.0f, 0.5f * kCentre, 0.5f * kCentre},
        {"to the right, spread all round", {3.0f, 0.0f, 0.0f}, 1.0f, 360.0f, 0.125f * kCentre, 0.125f * kCentre},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Channel channel = Play(sound, true);
        channel.set3DAttributes(&c.position, nullptr);
        channel.set3DPanLevel(c.panLevel);
        channel.set3DSpread(c.spread);
        channel.setPaused(false);
        // The 3D placing is worked out here, so the callback's distance can be checked before
        // anything is rendered. It is asked for even at pan level 0.
        system->update();
        EXPECT_FLOAT_EQ(s_Distance, std::sqrt(c.position.x * c.position.x + c.position.z * c.position.z));
        const std::vector<float> out = Render(1024);
        EXPECT_NEAR(out[200], c.left, 2e-3);
        EXPECT_NEAR(out[201], c.right, 2e-3);
        channel.stop();
        Render(1024);
    }
}

TEST_F(MixerTest, DopplerLowersARecedingSoundAndTheConeMutesBehind)
{
    const std::vector<float> tone = SineFrames(441.0f, kRate, kRate, 1);
    Sound* sound = MakeSound(tone, 1, kMode3D);
    const Vector at{0.0f, 0.0f, 1.0f};
    const Vector away{0.0f, 0.0f, 34.0f};
    Channel still = Play(sound);
    still.set3DAttributes(&at, nullptr);
    system->update();
    // Crossings do not depend on loudness, so distance gain cannot disturb the comparison. 10240
    // frames hold about 205 of them, and the receding voice should show about 186.
    const int crossings = ZeroCrossings(Render(10 * 1024), 2, 0);
    still.stop();

    Channel receding = Play(sound);
    receding.set3DAttributes(&at, &away);
    system->update();
    // 340 / (340 + 34) of the pitch.
    EXPECT_NEAR(ZeroCrossings(Render(10 * 1024), 2, 0), crossings * 340.0 / 374.0, 3);

    // Facing away from the listener with a closed cone.
    const Vector backwards{0.0f, 0.0f, 1.0f};
    // The sound is at z = 1 and points along +z, so the listener lies 180 degrees off its axis,
    // outside the 180-degree outer cone, which reaches 90 to each side. There the volume is the
    // third argument, 0.
    receding.set3DConeSettings(90.0f, 180.0f, 0.0f);
    receding.set3DConeOrientation(&backwards);
    system->update();
    // This block is dropped because the gain may still be ramping down in it. The one-second sound
    // is far from its end, so the silence that follows comes from the cone.
    Render(1024);
    EXPECT_LT(Rms(Render(1024), 0), 1e-6);
}

TEST_F(MixerTest, GroupsScaleAndTheirUnitsHearTheMix)
{
    ChannelGroup* master = nullptr;
    ChannelGroup* group = nullptr;
    ASSERT_EQ(system->getMasterChannelGroup(&master), kOK);
    ASSERT_EQ(system->createChannelGroup("Wet Group", &group), kOK);
    ChannelGroup* parent = nullptr;
    group->getParentGroup(&parent);
    EXPECT_EQ(parent, master);

    Channel channel = Play(MakeSound(Constant(0.5f, 44100, 2), 2));
    channel.setChannelGroup(group);
    group->setVolume(0.5f);
    // 0.5 times the group's 0.5. Stereo at centre has no 0.7071 factor, and sample 1000 is the
    // left of frame 500.
    EXPECT_NEAR(Render(1024)[1000], 0.25f, 1e-6);

    DSPDescription description;
    static int s_Calls = 0;
    // The unit flips the sign, which no volume or pan here would do, so a negative result shows
    // that the group's mix went through it. The buffers are interleaved, hence length times
    // channels.
    description.read = [](DSPState*, float* in, float* out, unsigned length, int inChannels, int) {
        ++s_Calls;
        for (unsigned i = 0; i < length * inChannels; ++i)
            out[i] = -in[i];
        return kOK;
    };
    DSP* invert = nullptr;
    ASSERT_EQ(system->createDSP(&description, &invert), kOK);
    ASSERT_EQ(group->addDSP(invert), kOK);
    // After each change one block is rendered and dropped, so the check reads a block in which the
    // change has settled.
    Render(1024);
    EXPECT_NEAR(Render(1024)[500], -0.25f, 1e-6);
    EXPECT_GT(s_Calls, 0);
    // A bypassed unit stays in the group but lets the signal through, so the sign comes back.
    invert->setBypass(true);
    Render(1024);
    EXPECT_NEAR(Render(1024)[500], 0.25f, 1e-6);

    // Releasing the group hands its voice to the master group, at full volume.
    ASSERT_EQ(group->release(), kOK);
    ChannelGroup* now = nullptr;
    channel.getChannelGroup(&now);
    EXPECT_EQ(now, master);
    Render(1024);
    EXPECT_NEAR(Render(1024)[500], 0.5f, 1e-6);
    // The unit outlives the group it was added to and is released on its own.
    invert->release();
}

TEST_F(MixerTest, AStreamPlaysOnOneVoiceAtATimeAndACompressedSampleOnMany)
{
    const std::vector<float> tone = SineFrames(441.0f, kRate, kRate, 1);
    Sound* stream = MakeEncodedSound(MakeOgg(tone, 1, kRate), kModeCreateStream | kMode2D);
    Channel first = Play(stream);
    Render(4096);
    // A stream serves one voice at a time, so playing it again takes it from the first voice,
    // whose handle then goes invalid.
    Channel second = Play(stream);
    bool playing = true;
    EXPECT_EQ(first.isPlaying(&playing), kErrInvalidHandle);
    EXPECT_EQ(second.isPlaying(&playing), kOK);
    const std::vector<float> out = Render(20 * 1024);
    // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2); with the centre gain that is 0.25. The
    // first 4096 frames are left out of the measure.
    EXPECT_NEAR(Rms(out, 0, 4096), 0.5 / std::sqrt(2.0) * kCentre, 0.01);

    Sound* compressed = MakeEncodedSound(MakeMp3(tone, 1, kRate), kModeCreateCompressedSample | kMode2D);
    Channel a = Play(compressed);
    Channel b = Play(compressed);
    Render(1024);
    // Both voices of the one compressed sound still play, where the stream above would have
    // dropped the first.
    EXPECT_EQ(a.isPlaying(&playing), kOK);
    EXPECT_EQ(b.isPlaying(&playing), kOK);
}

TEST_F(MixerTest, ALoopingStreamWrapsAndADamagedOneStopsWithItsFault)
{
    // 3000 frames are 30 whole periods of 100 frames, so the tone joins its own start without a
    // jump.
    const std::vector<float> tone = SineFrames(441.0f, kRate, 3000, 1);
    Sound* looping = MakeEncodedSound(MakeWav(tone, 1, kRate), kModeCreateStream | kMode2D | kModeLoopNormal);
    Channel loop = Play(looping);
    const std::vector<float> out = Render(9 * 1024);
    bool playing = false;
    EXPECT_EQ(loop.isPlaying(&playing), kOK);
    // Output frame 7000 is in the third round, 7000 - 2 * 3000 = 1000, and so repeats output frame
    // 1000.
    EXPECT_NEAR(out[2 * 7000], out[2 * 1000], 1e-4);
    loop.stop();

    static std::string s_Fault;
    static Sound* s_Sound = nullptr;
    system->setStreamFaultCallback([](Sound* sound, const char* fault) {
        s_Sound = sound;
        s_Fault = fault;
    });
    Bytes ogg = MakeOgg(SineFrames(441.0f, kRate, kRate * 8, 2), 2, kRate);
    const Bytes noise = Garbage(ogg.size() / 8, 5);
    // The noise starts a quarter of the way in, which leaves the stream's headers whole: the sound
    // can still be made and the damage is met only while it plays.
    std::copy(noise.begin(), noise.end(), ogg.begin() + static_cast<std::ptrdiff_t>(ogg.size() / 4));
    Sound* damaged = MakeEncodedSound(ogg, kModeCreateStream | kMode2D);
    Channel broken = Play(damaged);
    // Ten turns of 40960 frames are 409600, more than the 352800 of the eight seconds, so the
    // damaged part is reached. The loop stops once the fault is reported.
    for (int i = 0; i < 10 && !s_Sound; ++i)
    {
        Render(40 * 1024);
        system->update();
    }
    EXPECT_EQ(s_Sound, damaged);
    EXPECT_NE(s_Fault.find("damaged"), std::string::npos);
    EXPECT_EQ(broken.isPlaying(&playing), kErrInvalidHandle);
}

TEST_F(MixerTest, SoundsThatCannotBeMadeReturnTheirResult)
{
    const Bytes wav = MakeWav(SineFrames(441.0f, kRate, 1000), 1, kRate);
    struct Case
    {
        const char* what;
        Bytes bytes;
        uint32_t mode;
        int type;
        Result result;
    };
    // The suggested type counts, not just the bytes: a good MP3 and a good WAV are refused under
    // types that cannot be played. A known format with its data cut short gives kErrFileBad
    // instead of kErrFormat.
    const Case cases[] = {
        {"audio queue stream", MakeMp3(SineFrames(441.0f, kRate, 1000), 1, kRate), kModeCreateStream,
         kSoundTypeAudioQueue, kErrFormat},
        {"tracker module", wav, 0, kSoundTypeXM, kErrFormat},
        {"cut WAV sample", Bytes(wav.begin(), wav.begin() + 500), 0, kSoundTypeWAV, kErrFileBad},
        {"noise", Garbage(1000, 9), 0, kSoundTypeUnknown, kErrFormat},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CreateSoundExInfo info;
        info.length = static_cast<unsigned>(c.bytes.size());
        info.suggestedSoundType = c.type;
        // Deliberately not null and never dereferenced: the check below passes only if the failing
        // call clears the pointer.
        Sound* sound = reinterpret_cast<Sound*>(1);
        EXPECT_EQ(system->createSound(reinterpret_cast<const char*>(c.bytes.data()), c.mode | kModeOpenMemory, &info,
                                      &sound),
                  c.result);
        EXPECT_EQ(sound, nullptr);
    }
    Sound* sound = nullptr;
    CreateSoundExInfo range;
    range.length = 100;
    // Without kModeOpenMemory the first argument is a path, so a missing file gets a result of its
    // own.
    EXPECT_EQ(system->createSound("/nonexistent/file.resS", kModeCreateStream, &range, &sound), kErrFileNotFound);
}

TEST_F(MixerTest, TheClockPacesTheNoSoundOutputAndALostDeviceIsReportedOnce)
{
    // SetUp has started a loopback system, which has to go before one with other settings is made.
    Stop();
    static double s_Now = 0.0;
    static unsigned s_Frames = 0;
    static int s_Voices = 0;
    OutputSettings settings;
    settings.output = kOutputNoSound;
    settings.clock = [] { return s_Now; };
    settings.tap = [](const float*, unsigned frames, int, int voices, void*) {
        s_Frames += frames;
        s_Voices = std::max(s_Voices, voices);
    };
    Start(settings);
    Play(MakeSound(Constant(0.5f, 44100), 1, kMode2D | kModeLoopNormal));
    // Updates once at time 0, so that the next update has half a second to make up.
    system->update();
    s_Now = 0.5;
    system->update();
    // Half a second is 0.5 * 44100 = 22050 frames, and the tap gets exactly those. The clock may
    // be further on, since whole blocks are mixed: 22 of them make 22528.
    EXPECT_EQ(s_Frames, 22050u);
    EXPECT_EQ(s_Voices, 1);
    EXPECT_GE(Clock(), 22050u);

    static int s_Callbacks = 0;
    system->setCallback([](System*, SystemCallbackType type, void*, void*) {
        // The comparison adds 1 for a device change and 0 for other events. Two updates follow the
        // loss, so a report repeated on each would count 2.
        s_Callbacks += type == kSystemCallbackDeviceListChanged;
        return kOK;
    });
    system->simulateDeviceLoss();
    system->update();
    system->update();
    EXPECT_EQ(s_Callbacks, 1);
}

// With no tap, the no-sound output does not mix what can only be silence.
// The clock, and so every delayed start and position after it, must move as
// if it had: the same frames are paced through a tapped output (which mixes
// every block) and an untapped one, with voices that start on a clock frame
// in the middle of a block, end by themselves and leave silence between.
TEST_F(MixerTest, TheNoSoundOutputMovesTheClockTheSameWhenItsSilenceIsNotMixed)
{
    struct Step
    {
        double now;
        int delay; // from the clock, for a voice started at this step; -1: none
    };
    // The gaps run from 0.1 ms, a few frames, to over half a second, many blocks. The voice set at
    // 0.2 starts about 0.016 s later and lasts 0.068 s, so 0.25 finds it sounding and 0.31 finds
    // it gone.
    const Step steps[] = {{0.0, -1},    {0.001, -1}, {0.0105, -1}, {0.2, 700}, {0.2101, -1}, {0.25, -1},
                          {0.31, -1},   {0.3101, 0}, {0.33, -1},   {0.9, -1},  {0.93, 2500}, {0.9301, -1},
                          {0.95, -1},   {1.5, -1}};
    static double s_Now = 0.0;
    // Each run starts a fresh system at time 0 and goes through the same steps, so the tap is the
    // only difference between them.
    auto run = [&](bool tapped) {
        Stop();
        s_Now = 0.0;
        OutputSettings settings;
        settings.output = kOutputNoSound;
        settings.clock = [] { return s_Now; };
        if (tapped)
            settings.tap = [](const float*, unsigned, int, int, void*) {};
        Start(settings);
        // 3000 frames: each voice ends by itself a few blocks in.
        Sound* sound = MakeSound(Constant(0.5f, 3000), 1);
        std::vector<uint64_t> seen;
        Channel channel;
        for (const Step& step : steps)
        {
            s_Now = step.now;
            if (step.delay >= 0)
            {
                // Keeps the clock from moving between reading it and setting the delay counted
                // from it.
                system->lockDSP();
                channel = Play(sound, true);
                const uint64_t start = Clock() + static_cast<uint64_t>(step.delay);
                channel.setDelay(kDelayDSPClockStart, static_cast<unsigned>(start >> 32), static_cast<unsigned>(start));
                channel.setPaused(false);
                system->unlockDSP();
            }
            system->update();
            // Reset at every step, so that querying an empty or ended handle records the same
            // values in both runs.
            bool playing = false;
            unsigned position = 0;
            channel.isPlaying(&playing);
            channel.getPosition(&position, kTimeUnitPCM);
            seen.insert(seen.end(), {Clock(), playing ? 1u : 0u, position});
        }
        return seen;
    };
    const std::vector<uint64_t> mixed = run(true);
    EXPECT_EQ(run(false), mixed);
    // Three values are kept per step, so the third from the end is the last step's clock. It must
    // have reached 1.5 s, or 66150 frames; two clocks that both stood still would otherwise
    // compare equal.
    EXPECT_GE(mixed[mixed.size() - 3], static_cast<uint64_t>(1.5 * kRate));

    // A unit may make sound of silence: with one on the master group the
    // blocks are mixed, tap or no tap.
    static int s_Calls = 0;
    DSPDescription description;
    description.read = [](DSPState*, float*, float*, unsigned, int, int) {
        ++s_Calls;
        return kOK;
    };
    DSP* unit = nullptr;
    ChannelGroup* master = nullptr;
    ASSERT_EQ(system->createDSP(&description, &unit), kOK);
    ASSERT_EQ(system->getMasterChannelGroup(&master), kOK);
    ASSERT_EQ(master->addDSP(unit), kOK);
    // The system still running is that of the untapped run. The 0.1 s since its last update is
    // 4410 frames, a little over four blocks of 1024, hence at least four calls.
    s_Now = 1.6;
    system->update();
    EXPECT_GE(s_Calls, 4);
}

// A read lock right after a write of the same range hands out the bytes the
// write left only where converting the frames again gives the same bytes:
// 32-bit integers come back rounded and floats lose their non-finite values.
TEST_F(MixerTest, AReadLockAfterAWriteGivesWhatTheFramesConvertTo)
{
    struct Row
    {
        int format;
        int bytesPerSample;
        std::vector<uint8_t> written;
    };
    const float nan = std::nanf("");
    std::vector<uint8_t> floats(8);
    std::memcpy(floats.data(), &nan, 4);
    const float half = 0.5f;
    std::memcpy(floats.data() + 4, &half, 4);
    const Row rows[] = {
        {kSoundFormatPCM8, 1, {0x81, 0x7f, 0x00, 0xff}},
        {kSoundFormatPCM16, 2, {0x01, 0x80, 0xff, 0x7f}},
        {kSoundFormatPCM24, 3, {0x01, 0x00, 0x80, 0xff, 0xff, 0x7f}},
        {kSoundFormatPCM32, 4, {0x01, 0x00, 0x00, 0x80, 0x7f, 0xff, 0xff, 0x7f}},
        {kSoundFormatPCMFloat, 4, floats},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.format);
        const unsigned length = static_cast<unsigned>(row.written.size());
        // Twice the length of the row, so that there is a second range to lock which does not
        // overlap the first.
        m_Memory.emplace_back(length * 2, 0);
        CreateSoundExInfo info;
        info.length = length * 2;
        info.channelCount = 1;
        info.defaultFrequency = kRate;
        info.format = row.format;
        info.suggestedSoundType = kSoundTypeRaw;
        Sound* sound = nullptr;
        ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(m_Memory.back().data()), kModeOpenMemory, &info,
                                      &sound),
                  kOK);
        // Returns its bytes through a pointer because the ASSERT macros need a function that
        // returns void. A write lock ignores that pointer, so null will do there.
        auto lockRange = [&](unsigned offset, Sound::LockAccess access, std::vector<uint8_t>* bytes) {
            void *first = nullptr, *second = nullptr;
            unsigned firstLength = 0, secondLength = 0;
            ASSERT_EQ(sound->lock(offset, length, &first, &second, &firstLength, &secondLength, access), kOK);
            // The whole range must come in the first part, since only that part is copied.
            ASSERT_EQ(firstLength, length);
            if (access == Sound::kLockWrite)
                std::memcpy(first, row.written.data(), length);
            else
                bytes->assign(static_cast<uint8_t*>(first), static_cast<uint8_t*>(first) + length);
            ASSERT_EQ(sound->unlock(first, second, firstLength, secondLength), kOK);
        };
        std::vector<uint8_t> afterWrite, converted, other;
        lockRange(0, Sound::kLockWrite, nullptr);
        // This read directly follows the write of the same range, so it is the one that may be
        // given the written bytes back. It has to equal the later read, which cannot.
        lockRange(0, Sound::kLockRead, &afterWrite);
        // A lock of another range in between: the next read converts the frames.
        lockRange(length, Sound::kLockRead, &other);
        lockRange(0, Sound::kLockRead, &converted);
        EXPECT_EQ(afterWrite, converted);
        // A read whose bytes the caller changed is not handed out again.
        void *first = nullptr, *second = nullptr;
        unsigned firstLength = 0, secondLength = 0;
        ASSERT_EQ(sound->lock(0, length, &first, &second, &firstLength, &secondLength, Sound::kLockRead), kOK);
        // Flips one bit of a buffer locked for reading only. The next read must show the frames as
        // they were, so such a change is neither stored nor kept for later readers.
        static_cast<uint8_t*>(first)[0] ^= 0x40;
        ASSERT_EQ(sound->unlock(first, second, firstLength, secondLength), kOK);
        lockRange(0, Sound::kLockRead, &afterWrite);
        EXPECT_EQ(afterWrite, converted);
        sound->release();
    }
}
