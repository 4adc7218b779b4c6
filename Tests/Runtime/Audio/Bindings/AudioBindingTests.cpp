// Script audio on the loopback output, where the mixer runs on the main
// thread: the bindings from C#, script-made clips, and script filters on
// sources and the listener, rendered and compared sample by sample.

#include <thread>

#include "Tests/Runtime/Audio/Bindings/AudioBindingSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Frames per rendered block. Each frame holds two floats, so one block is 2048 values, which is
// the Length a filter reports below.
constexpr unsigned kBlock = 1024;

// Frames [from, to) of a render, the ramps of a new voice left out.
std::vector<float> Steady(const std::vector<float>& frames, unsigned from = kBlock)
{
    // `from` counts frames and the vector holds interleaved stereo, hence the factor 2: the
    // default skips 2048 floats. The render must hold at least `from` frames, or the start
    // iterator passes the end.
    return std::vector<float>(frames.begin() + from * 2, frames.end());
}

// Works on its own copy, so the caller's baseline stays as rendered. Gains of 0.5 and 0 lose
// nothing in float, which is why the tests can compare whole vectors with EXPECT_EQ and need no
// tolerance.
std::vector<float> Scaled(std::vector<float> frames, float gain)
{
    for (float& value : frames)
        value *= gain;
    return frames;
}

struct FilterTest : AudioScriptTest
{
    // Starts the one sound the filter tests measure. The clip has a single value throughout and
    // loops, so every later render gives the same samples wherever playback stands, and a baseline
    // taken before a change stays comparable after it.
    AudioSource& PlayingConstant()
    {
        NewListener();
        AudioClip& clip = ConstantClip(0.5f, 2.0f);
        AudioSource& source = NewSource("Source", Vector3f::zero, &clip);
        source.SetLoop(true);
        source.Play();
        Frame();
        return source;
    }
    // Renders one block more than asked and drops the first, where ramps may still run. With the
    // default, 3072 frames are rendered and 2048 kept, that is 4096 floats. Vectors compared with
    // each other need the same block count.
    std::vector<float> Next(unsigned blocks = 2) { return Steady(Render(blocks * kBlock + kBlock)); }
};
} // namespace

TEST_F(AudioScriptTest, SourcesAndClipsFromScripts)
{
    AudioClip& clip = ConstantClip(0.5f, 1.0f);
    AudioClip& other = ConstantClip(0.25f, 1.0f);
    AudioSource& source = NewSource("Source", Vector3f::zero, &clip);
    // Each failure the script reports becomes a test failure of its own, so one run shows them
    // all.
    for (const std::string& failure : ProbeFailures("Sources", {ObjectToScriptingObject(&source), ObjectToScriptingObject(&other)}))
        ADD_FAILURE() << failure;
    // Capturing starts after the Sources probe, so the exact list below covers the Clips probe
    // alone. One further message from it fails the test.
    LogCapture log;
    for (const std::string& failure : ProbeFailures("Clips"))
        ADD_FAILURE() << failure;
    EXPECT_EQ(log.Messages(),
              std::vector<std::string>{"AudioClip.Create refused 'Bad': it must have 1 to 8 channels, not 0"});
}

TEST_F(AudioScriptTest, DestroyedObjectsAndNullArrays)
{
    AudioClip& clip = ConstantClip(0.5f, 0.1f);
    AudioSource& source = NewSource("Doomed", Vector3f::zero, &clip);
    // Probe returns a plain MonoObject. The cast holds only as long as the script method returns a
    // string.
    EXPECT_EQ(MonoStringToCpp(reinterpret_cast<MonoString*>(
                  Probe("DestroyedCalls", {ObjectToScriptingObject(&source), ObjectToScriptingObject(&clip)}))),
              "");
    EXPECT_EQ(MonoStringToCpp(reinterpret_cast<MonoString*>(Probe("NullData"))), "");
}

TEST_F(AudioScriptTest, APlayDelayCountsSamplesAt44100HzWhateverTheOutputRate)
{
    // The count is scaled by output rate over 44100: 44100 becomes 48000 at 48000 Hz and 22050 at
    // 22050 Hz, while 1 becomes 1.09 and ends as 1.
    EXPECT_EQ(ScriptDelayToMixerFrames(44100, 48000), 48000u);
    EXPECT_EQ(ScriptDelayToMixerFrames(1, 48000), 1u);
    EXPECT_EQ(ScriptDelayToMixerFrames(0, 48000), 0u);
    EXPECT_EQ(ScriptDelayToMixerFrames(44100, 22050), 22050u);

    NewListener();
    AudioClip& clip = ConstantClip(0.5f, 2.0f);
    AudioSource& source = NewSource("Delayed", Vector3f::zero, &clip);
    // Value arguments go to the script by address, so this must be a 64-bit variable that lives
    // until the call returns.
    int64_t delay = 44100;
    Probe("PlayDelayed", {ObjectToScriptingObject(&source), &delay});
    Frame();
    // The render spans two seconds and the delay one. The first sound must fall on frame 44100
    // exactly, so a block early or late fails.
    EXPECT_EQ(FirstSoundingFrame(Render(2 * 44100), 2, 0), 44100);
}

TEST_F(FilterTest, AFilterAddedMidPlayHalvesTheSourceExactlyAndSeesInterleavedBlocks)
{
    AudioSource& source = PlayingConstant();
    const std::vector<float> plain = Next();
    // Guards the comparison below: with a silent baseline, half of it would equal it and the test
    // would pass without a filter.
    ASSERT_GT(plain[0], 0.1f);
    AddScript(source.GetGameObject(), "HalfGain");
    EXPECT_EQ(Next(), Scaled(plain, 0.5f));
    EXPECT_EQ(SeenInt("Length"), 2048);
    EXPECT_EQ(SeenInt("Channels"), 2);
}

TEST_F(FilterTest, ADisabledFilterIsBypassedAndNotCalled)
{
    AudioSource& source = PlayingConstant();
    const std::vector<float> plain = Next();
    MonoBehaviour& filter = AddScript(source.GetGameObject(), "HalfGain");
    filter.SetEnabled(false);
    // The reset stands between disabling the filter and rendering, so the count of 0 speaks for
    // that render.
    Probe("Reset");
    EXPECT_EQ(Next(), plain);
    EXPECT_EQ(SeenInt("Calls"), 0);
    // Shows that the same component does work once enabled, so the unchanged sound above came from
    // the disabled state.
    filter.SetEnabled(true);
    EXPECT_EQ(Next(), Scaled(plain, 0.5f));
}

TEST_F(FilterTest, BypassEffectsPlaysPastTheFilters)
{
    AudioSource& source = PlayingConstant();
    const std::vector<float> plain = Next();
    // The filter stays enabled here; the source's flag alone must keep it out of the sound.
    AddScript(source.GetGameObject(), "HalfGain");
    source.SetBypassEffects(true);
    EXPECT_EQ(Next(), plain);
}

TEST_F(FilterTest, AListenerFilterWorksOnTheWholeMix)
{
    // Called for its effect: it makes the listener and starts the only sound. With one source the
    // mix equals that source, so the same factor applies to the listener's filter.
    AudioSource& source = PlayingConstant();
    const std::vector<float> plain = Next();
    AudioListener* listener = manager->GetFirstListener();
    ASSERT_NE(listener, nullptr);
    AddScript(listener->GetGameObject(), "HalfGain");
    EXPECT_EQ(Next(), Scaled(plain, 0.5f));
    (void)source;
}

TEST_F(FilterTest, AFilterThatThrowsEveryBlockLogsAndPassesTheSoundThrough)
{
    AudioSource& source = PlayingConstant();
    const std::vector<float> plain = Next();
    AddScript(source.GetGameObject(), "Throws");
    LogCapture log;
    EXPECT_EQ(Next(), plain);
    // Next renders three blocks. Asking for at least two entries shows that the filter is still
    // called after its first exception.
    ASSERT_GE(log.Entries().size(), 2u);
    for (const LogCapture::Entry& entry : log.Entries())
        EXPECT_NE(entry.message.find("filter broke"), std::string::npos) << entry.message;
}

TEST_F(FilterTest, AFilterOfAnotherFormIsNeverCalled)
{
    AudioSource& source = PlayingConstant();
    const std::vector<float> plain = Next();
    // HalfGain, added the same way to the same kind of source, is called, so a count of 0 here is
    // due to the class itself.
    AddScript(source.GetGameObject(), "WrongForm");
    EXPECT_EQ(Next(), plain);
    EXPECT_EQ(SeenInt("Calls"), 0);
}

TEST_F(FilterTest, ASourceWithoutAClipPlaysItsFirstScriptFilterWithItsVolume)
{
    NewListener();
    AudioSource& source = NewSource("Generator", Vector3f::zero, nullptr);
    // Added before Play, because without a clip the script filter is what the source has to play.
    AddScript(source.GetGameObject(), "Constant");
    source.Play();
    Frame();
    ASSERT_TRUE(source.IsPlaying());
    ASSERT_NE(source.GetFilterAsSound(), nullptr);
    const std::vector<float> full = Next();
    EXPECT_GT(full[0], 0.1f);
    EXPECT_EQ(SeenInt("Channels"), 2);
    source.SetVolume(0.5f);
    // This render is thrown away, so the comparison starts well clear of the volume change.
    Next();
    EXPECT_EQ(Next(), Scaled(full, 0.5f));
    source.Stop();
    EXPECT_EQ(source.GetFilterAsSound(), nullptr);
    // Scaling by 0 gives silence of the same length, so the check covers both size and content.
    EXPECT_EQ(Next(), Scaled(full, 0.0f));
}

TEST_F(AudioScriptTest, AScriptMadeSineClipPlaysOnASource)
{
    NewListener();
    MonoBoolean stream = 0;
    AudioClip* clip = ClipOf(Probe("MakeSine", {&stream}));
    ASSERT_NE(clip, nullptr);
    AudioSource& source = NewSource("Sine", Vector3f::zero, clip);
    source.Play();
    Frame();
    const std::vector<float> frames = Render(4096);
    float peak = 0.0f;
    for (float value : frames)
        peak = std::max(peak, std::abs(value));
    EXPECT_GT(peak, 0.2f);
}

// The lying Ogg lengths of the clip tests, played by a script: each clip
// was refused at load with its one error, so the script sees an empty clip
// that does not play, nothing is raised, and a healthy clip beside them plays.
TEST_F(AudioScriptTest, AScriptPlayingAnOggThatLiesAboutItsLengthSeesAnEmptyClip)
{
    NewListener();
    // 88200 mono frames at 44100 Hz make two seconds. Noise compresses badly, which helps the
    // stream fill more than one audio page.
    const Bytes ogg = MakeOgg(NoiseFrames(88200, 1), 1, 44100);
    ASSERT_GT(OggGranuleBeforeLast(ogg), 0) << "the fixture needs a page before the last";
    // The first three lengths are far more than the bytes can hold; the last is half the count of
    // the page before it, so the stream would run backwards.
    const int64_t granules[] = {int64_t(1) << 33, int64_t(1) << 40, INT64_MAX, OggGranuleBeforeLast(ogg) / 2};
    AudioSource& source = NewSource("Player", Vector3f::zero, nullptr);
    for (int64_t granule : granules)
    {
        SCOPED_TRACE(granule);
        // Must exist before NewClip, which loads the clip at once and logs the refusal then.
        LogCapture log;
        AudioClip& clip = NewClip(WithLastOggGranule(ogg, granule), Mixer::kSoundTypeOggVorbis,
                                  kAudioClipCompressedInMemory, true, "Lying");
        EXPECT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(MonoStringToCpp(reinterpret_cast<MonoString*>(Probe(
                      "PlayAndDescribe", {ObjectToScriptingObject(&source), ObjectToScriptingObject(&clip)}))),
                  "0 0 0 False");
    }
    AudioClip& healthy = NewClip(ogg, Mixer::kSoundTypeOggVorbis, kAudioClipCompressedInMemory, true, "Healthy");
    // The same probe on untouched bytes: two seconds, 88200 samples, one channel, playing. This
    // shows that the zeros above come from the refused clips and that the reused source still
    // works.
    EXPECT_EQ(MonoStringToCpp(reinterpret_cast<MonoString*>(Probe(
                  "PlayAndDescribe", {ObjectToScriptingObject(&source), ObjectToScriptingObject(&healthy)}))),
              "2 88200 1 True");
    Frame();
    EXPECT_GT(ChannelRms(Render(4096).data(), 4096, 2, 0), 0.05);
}
