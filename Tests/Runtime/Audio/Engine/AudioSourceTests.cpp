// Sources heard through the loopback output: distance gain, start frames on
// the mixer clock, restart and game pause, one-shots, voice stealing, the 3D
// update in the frame or the fixed step, and what a destroyed source leaves.

#include <cmath>
#include <limits>

#include "Runtime/Dynamics/Rigidbody.h"
#include "Tests/Runtime/Audio/Engine/AudioTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
// Interleaved channels are measured together as one run of samples. The sum is kept in double so
// that long renders lose little precision, and an empty buffer gives 0 instead of dividing by
// zero.
double Rms(const std::vector<float>& frames)
{
    double sum = 0.0;
    for (float sample : frames)
        sum += static_cast<double>(sample) * sample;
    return frames.empty() ? 0.0 : std::sqrt(sum / frames.size());
}

Keyframe Key(float time, float value)
{
    Keyframe key;
    key.time = time;
    key.value = value;
    return key;
}
} // namespace

TEST_F(AudioTest, RolloffFollowsItsModeAndTheRolloffScale)
{
    struct Case
    {
        int mode;
        float minDistance, maxDistance, rolloffScale, distance, gain;
    };
    // The logarithmic rows fit 1 / (1 + scale * (distance / min - 1)): at distance 2 with scale 2
    // this is 1 / 3. Inside the minimum distance the gain stays 1, and a minimum of 0 gives
    // silence. The linear row at 6 is (11 - 6) / (11 - 1) = 0.5. Mode 7 is none of the three named
    // modes and gets full gain at any distance.
    const Case cases[] = {
        {kRolloffLogarithmic, 1, 500, 1, 0.5f, 1.0f},  {kRolloffLogarithmic, 1, 500, 1, 2, 0.5f},
        {kRolloffLogarithmic, 1, 500, 1, 4, 0.25f},    {kRolloffLogarithmic, 1, 500, 2, 2, 1.0f / 3.0f},
        {kRolloffLogarithmic, 0, 500, 1, 0, 0.0f},     {kRolloffLinear, 1, 11, 1, 6, 0.5f},
        {kRolloffLinear, 1, 11, 1, 0, 1.0f},           {kRolloffLinear, 1, 11, 1, 20, 0.0f},
        {kRolloffCustom, 1, 10, 1, 5, 0.5f},           {kRolloffCustom, 1, 10, 1, 15, 0.0f},
        {7, 1, 10, 1, 50, 1.0f},
    };
    AudioSource& source = NewSource("Source", Vector3f::zero, nullptr);
    for (const Case& c : cases)
    {
        source.SetRolloffMode(c.mode);
        source.SetMinDistance(c.minDistance);
        source.SetMaxDistance(c.maxDistance);
        manager->SetRolloffScale(c.rolloffScale);
        EXPECT_NEAR(AudioSource::EvaluateRolloff(source, c.distance), c.gain, 1e-5f)
            << "mode " << c.mode << " at " << c.distance << " scale " << c.rolloffScale;
    }
}

TEST_F(AudioTest, ALogarithmicSourceAtTwiceItsMinimumDistanceSoundsAtHalfTheLevel)
{
    NewListener();
    AudioClip& tone = ToneClip(440.0f, 2.0f);
    auto levelAt = [&](float distance) {
        AudioSource& source = NewSource("Source", Vector3f(0.0f, 0.0f, distance), &tone);
        source.SetLoop(true);
        source.Play();
        Frame();
        Render(4096); // past the gain ramp
        // Half a second holds 220 whole cycles of the 440 Hz tone, so the level does not depend on
        // the phase at which the measurement begins.
        const double rms = Rms(Render(kRate / 2));
        // Without this the looping near source would still sound while the far one is measured.
        source.Stop();
        return rms;
    };
    const double near = levelAt(0.5f);
    const double far = levelAt(2.0f);
    // A silent near source would make the ratio below meaningless, so the test ends here if
    // nothing was heard.
    ASSERT_GT(near, 0.05);
    EXPECT_NEAR(far / near, 0.5, 0.005);
}

TEST_F(AudioTest, PanLevelAndSpreadComeFromTheirCurvesAtTheListenerDistance)
{
    struct Case
    {
        std::vector<Keyframe> keys;
        float distance;
        float expected;
    };
    // Curves are read at distance over maximum distance, with the maximum set to 100 below.
    // Distance 50 reads the falling line at 0.5 and gets 0.5. Distance 10 reads at 0.1, before the
    // first key at 0.2, and is held at that key's 0.25.
    const Case cases[] = {
        {{Key(0.0f, 0.3f)}, 1.0f, 0.3f},
        {{Key(0.0f, 0.3f)}, 400.0f, 0.3f},
        // Held to the curve's time range: 0.1 of the maximum distance reads it at 0.2.
        {{Key(0.2f, 0.25f), Key(0.8f, 0.75f)}, 10.0f, 0.25f},
        {{Key(0.0f, 1.0f), Key(1.0f, 0.0f)}, 50.0f, 0.5f},
    };
    NewListener();
    for (const Case& c : cases)
    {
        AudioSource& source = NewSource("Source", Vector3f(c.distance, 0.0f, 0.0f), nullptr);
        source.SetMaxDistance(100.0f);
        source.GetPanLevelCurve().GetKeys().assign(c.keys.data(), c.keys.data() + c.keys.size());
        // The keys were replaced in place, behind the curve's back, so whatever it had cached from
        // the old keys must be dropped before it is evaluated.
        source.GetPanLevelCurve().InvalidateCache();
        // The pan level as the channel hears it: a mono sound full right at
        // pan level 1, centred at 0.
        AudioClip& constant = ConstantClip(0.5f, 1.0f, true);
        source.SetAudioClip(&constant);
        // Mode 7 gives a gain of 1 at every distance, so the source at 400 stays audible although
        // the maximum is 100.
        source.SetRolloffMode(7);
        source.Play();
        Frame();
        Render(4096);
        const std::vector<float> out = Render(1024);
        const float left = out[0];
        const float right = out[1];
        // Equal-power placing: the share of the right channel grows with the pan level.
        // The centred 2D gains and the 3D ones (all right) blend by the pan level.
        const float blendedLeft = (1.0f - c.expected) * std::sqrt(0.5f);
        const float blendedRight = blendedLeft + c.expected;
        // Comparing the ratio cancels the clip's level. For a pan level of 0.3 the left is 0.7 *
        // 0.7071 = 0.495 and the right 0.795, a ratio of about 1.61.
        EXPECT_NEAR(right / left, blendedRight / blendedLeft, 0.01f) << c.keys.size() << " keys at " << c.distance;
        source.Stop();
    }
}

TEST_F(AudioTest, StartsOfOneFrameShareOneClockValueAndLandOnClockPlusDelay)
{
    AudioClip& constant = ConstantClip(0.5f, 1.0f);
    AudioSource& left = NewSource("Left", Vector3f::zero, &constant);
    AudioSource& right = NewSource("Right", Vector3f::zero, &constant);
    // The sources are panned fully apart, so each output channel carries just one of them and its
    // start frame can be found separately.
    left.SetPan(-1.0f);
    right.SetPan(1.0f);
    // Moving the clock off its starting value first shows that delays count from the current clock
    // and not from zero.
    Render(2048);
    const uint64_t clock = Clock();
    left.Play(1000);
    right.Play(2500);
    EXPECT_TRUE(left.IsPlaying()) << "a scheduled source counts as playing";
    Frame();
    const std::vector<float> out = Render(4096);
    // Only rendering advances the clock. Frame adds nothing, so a start delayed by 1000 is found
    // exactly at frame 1000 of this render.
    EXPECT_EQ(Clock(), clock + 4096);
    EXPECT_EQ(FirstSoundingFrame(out, 2, 0), 1000);
    EXPECT_EQ(FirstSoundingFrame(out, 2, 1), 2500);
}

TEST_F(AudioTest, PlayRestartsAndTheGamePauseResumesOnlyWhatPlayed)
{
    AudioClip& tone = ToneClip(440.0f, 2.0f);
    AudioSource& playing = NewSource("Playing", Vector3f::zero, &tone);
    AudioSource& stopped = NewSource("Stopped", Vector3f::zero, &tone);
    playing.Play();
    stopped.Play();
    Frame();
    Render(10240);
    // This source is stopped before the game pause, so it must not be among those the resume
    // brings back.
    stopped.Stop();
    EXPECT_EQ(PositionOf(playing.GetMainChannel()), 10240u);

    playing.Play();
    EXPECT_EQ(PositionOf(playing.GetMainChannel()), 0u) << "Play starts the clip again";
    Frame();
    Render(3072);
    EXPECT_EQ(PositionOf(playing.GetMainChannel()), 3072u);

    manager->SetPause(true);
    EXPECT_FALSE(playing.IsPlaying());
    // Rendering goes on during the pause, but the position stays at 3072. After the resume, 1024
    // more frames lead to 4096, so the paused 5120 are never caught up.
    Render(5120);
    EXPECT_EQ(PositionOf(playing.GetMainChannel()), 3072u);
    manager->SetPause(false);
    EXPECT_TRUE(playing.IsPlaying());
    EXPECT_FALSE(stopped.IsPlaying());
    Frame();
    Render(1024);
    EXPECT_EQ(PositionOf(playing.GetMainChannel()), 4096u) << "resumed where it paused";
}

TEST_F(AudioTest, OneShotsFollowTheSourceVolumeAndStopEndsThemWithTheMainChannel)
{
    AudioClip& tone = ToneClip(440.0f, 1.0f);
    AudioClip& blip = ToneClip(880.0f, 0.5f);
    AudioSource& source = NewSource("Source", Vector3f::zero, &tone);
    source.SetVolume(0.8f);
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(blip, 0.5f);
    ASSERT_EQ(source.GetOneShots().size(), 1u);
    // The handles are copied now because Stop empties the one-shot list. An invalid handle
    // afterwards proves that the channel has ended, which a paused or silent one would not show.
    Mixer::Channel oneShot = source.GetOneShots()[0]->channel;
    Mixer::Channel main = source.GetMainChannel();
    float volume = 0.0f;
    oneShot.getVolume(&volume);
    // The channel volume is the source volume times the one-shot's own scale: 0.8 * 0.5 = 0.4. The
    // scale is kept, so lowering the source to 0.6 gives 0.3 on the sounding channel.
    EXPECT_FLOAT_EQ(volume, 0.4f);
    uint32_t mode = 0;
    oneShot.getMode(&mode);
    EXPECT_TRUE(mode & Mixer::kModeLoopOff) << "one-shots never loop";
    source.SetVolume(0.6f);
    oneShot.getVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 0.3f);

    source.Stop();
    bool playing = true;
    EXPECT_EQ(oneShot.isPlaying(&playing), Mixer::kErrInvalidHandle);
    EXPECT_EQ(main.isPlaying(&playing), Mixer::kErrInvalidHandle);
    EXPECT_TRUE(source.GetOneShots().empty());
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, DistancesKeepMaxAboveMin)
{
    AudioSource& source = NewSource("Source", Vector3f::zero, nullptr);
    source.SetMinDistance(5.0f);
    // A maximum below the minimum is raised to it rather than refused, so 2 becomes 5.
    source.SetMaxDistance(2.0f);
    EXPECT_FLOAT_EQ(source.GetMaxDistance(), 5.0f);
    source.CheckConsistency();
    EXPECT_FLOAT_EQ(source.GetMaxDistance(), 5.000001f);
    source.ResetDefaults();
    ASSERT_EQ(source.GetRolloffCurve().GetKeyCount(), 2);
    EXPECT_EQ(source.GetRolloffCurve().GetKeys()[1].value, 0.0f);
    const Keyframe loud = Key(0.0f, 3.0f);
    source.GetPanLevelCurve().GetKeys().assign(&loud, &loud + 1);
    // The consistency check also holds curve values to their range: the pan level key of 3 comes
    // back as 1.
    source.CheckConsistency();
    EXPECT_EQ(source.GetPanLevelCurve().GetKeys()[0].value, 1.0f);
}

TEST_F(AudioTest, TheHundredAndFirstVoiceStealsAndTheStolenSourceForgetsItsChannel)
{
    AudioClip& tone = ToneClip(440.0f, 1.0f);
    std::vector<AudioSource*> sources;
    // One voice more than the kit has channels, all looping so that none ends by itself and frees
    // a slot.
    for (int i = 0; i < AudioManager::kChannelCount + 1; ++i)
    {
        sources.push_back(&NewSource("Voice", Vector3f::zero, &tone));
        sources.back()->SetLoop(true);
        sources.back()->Play();
    }
    Frame();
    int forgotten = 0;
    // Counts the sources whose main channel is gone. Exactly one may lose its voice, and it must
    // know so, or it would go on steering a channel that now belongs to another source.
    for (AudioSource* source : sources)
        forgotten += source->GetMainChannel() ? 0 : 1;
    EXPECT_EQ(forgotten, 1);
    EXPECT_TRUE(sources.back()->GetMainChannel()) << "the newest voice took a slot";
    int playing = 0;
    manager->GetSystem()->getChannelsPlaying(&playing);
    EXPECT_EQ(playing, AudioManager::kChannelCount);
}

TEST_F(AudioTest, AListenerUnderARigidbodyFollowsTheFixedStepAndOthersTheFrame)
{
    GameObject& body = NewObject("Body");
    AddTestComponent(body, Rigidbody::kClassID);
    AudioListener& underBody = NewListener(Vector3f::zero, &body);
    AudioListener& free = NewListener();
    Frame();
    EXPECT_EQ(underBody.GetVelocityUpdateMode(), kVelocityUpdateFixed);
    EXPECT_EQ(free.GetVelocityUpdateMode(), kVelocityUpdateDynamic);
    TransformOf(body).SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
    TransformOf(free.GetGameObject()).SetPosition(Vector3f(2.0f, 0.0f, 0.0f));
    // The manager's two updates are called directly, one at a time, so that each move can be
    // credited to the right one. Frame would not keep them apart in the test.
    manager->Update();
    EXPECT_EQ(underBody.GetPosition().x, 0.0f) << "the frame leaves it alone";
    EXPECT_EQ(free.GetPosition().x, 2.0f);
    manager->FixedUpdate();
    EXPECT_EQ(underBody.GetPosition().x, 1.0f);
}

TEST_F(AudioTest, VelocityOverAStepWithoutLengthIsZero)
{
    // A game at time scale 0 has frames of no length.
    Frame();
    Frame();
    time->SetTimeScale(0.0f);
    Frame();
    // The zero step is the premise of the test, so it is confirmed before the velocity is judged.
    // Dividing the 3 units moved by it would give infinity.
    ASSERT_EQ(time->GetDeltaTime(), 0.0f);
    const Vector3f velocity = AudioVelocityOver(Vector3f(3.0f, 0.0f, 0.0f), Vector3f::zero);
    EXPECT_EQ(velocity.x, 0.0f);
    EXPECT_TRUE(std::isfinite(velocity.x));
    time->SetTimeScale(1.0f);
    Frame();
    // With time running again the result is distance over the step: a step of 0.02 seconds would
    // give 150.
    EXPECT_NEAR(AudioVelocityOver(Vector3f(3.0f, 0.0f, 0.0f), Vector3f::zero).x, 3.0f / time->GetDeltaTime(), 1e-3f);
}

TEST_F(AudioTest, ADestroyedSourceStopsItsChannelsSoNoneNamesIt)
{
    AudioClip& tone = ToneClip(440.0f, 1.0f);
    AudioSource& source = NewSource("Source", Vector3f::zero, &tone);
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(tone, 1.0f);
    Frame();
    // The channel handles are copied before the object is destroyed, since the source may not be
    // asked for them afterwards.
    Mixer::Channel main = source.GetMainChannel();
    Mixer::Channel oneShot = source.GetOneShots()[0]->channel;
    Destroy(source.GetGameObject());
    bool playing = true;
    EXPECT_EQ(main.isPlaying(&playing), Mixer::kErrInvalidHandle);
    EXPECT_EQ(oneShot.isPlaying(&playing), Mixer::kErrInvalidHandle);
    // One more frame and render run with the source gone. They have no checks and pass if neither
    // the update nor the mixer reaches for the dead source.
    Frame();
    Render(2048);
}
