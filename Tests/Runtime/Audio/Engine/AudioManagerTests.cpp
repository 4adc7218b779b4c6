// The audio manager's kit: output and speaker-mode choice, the reload that
// rebuilds clips and sources, the volume, a lost device, and an update
// without a kit.

#include "Tests/Runtime/Audio/Engine/AudioTestSupport.h"
#include "Tests/Support/LogCapture.h"

TEST_F(AudioTest, TheOutputAndSpeakerModeFollowTheDriver)
{
    struct Case
    {
        int driverCount;
        int driverMode;
        int requested;
        Mixer::OutputType output;
        int kitMode;
    };
    const Case cases[] = {
        {0, Mixer::kSpeakerModeStereo, Mixer::kSpeakerModeStereo, Mixer::kOutputNoSound, Mixer::kSpeakerModeStereo},
        {1, Mixer::kSpeakerModeStereo, Mixer::kSpeakerMode5Point1, Mixer::kOutputLoopback, Mixer::kSpeakerModeStereo},
        {1, Mixer::kSpeakerModeStereo, Mixer::kSpeakerModeStereoMatrix, Mixer::kOutputLoopback,
         Mixer::kSpeakerModeStereoMatrix},
        {1, Mixer::kSpeakerMode5Point1, Mixer::kSpeakerModeQuad, Mixer::kOutputLoopback, Mixer::kSpeakerModeQuad},
    };
    for (const Case& c : cases)
    {
        StopAudio();
        LogCapture log;
        StartAudio(LoopbackSettings(c.driverCount, c.driverMode), c.requested);
        Mixer::OutputType output = Mixer::kOutputAutoDetect;
        int kitMode = -1;
        manager->GetSystem()->getOutput(&output);
        manager->GetSystem()->getSpeakerMode(&kitMode);
        EXPECT_EQ(output, c.output) << c.driverCount << " drivers";
        EXPECT_EQ(kitMode, c.kitMode) << "requested " << c.requested;
        // The manager reports the mode that was asked for, not the one the kit settled on. In the
        // second row the kit runs in stereo while this still says 5.1, so comparing with the kit's
        // mode would see a change where the settings have none.
        EXPECT_EQ(manager->GetInitializedSpeakerMode(), c.requested) << "so the same settings do not reload";
        // The streamed text is evaluated only when the check fails, so index 0 is read only when a
        // message exists.
        EXPECT_TRUE(log.Messages().empty()) << log.Messages()[0];
        ASSERT_NE(manager->GetMasterGroup(), nullptr);
    }
    // Without drivers the sources still play, on the clock of no sound.
    StopAudio();
    StartAudio(LoopbackSettings(0));
    AudioSource& source = NewSource("Source", Vector3f::zero, &ToneClip(440.0f, 1.0f));
    source.Play();
    Frame();
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioTest, ANewSpeakerModeReloadsTheKitAndEveryClipPlaysAgain)
{
    AudioClip& tone = ToneClip(440.0f, 1.0f);
    AudioSource& source = NewSource("Source", Vector3f::zero, &tone);
    source.SetLoop(true);
    source.Play();
    Frame();
    manager->SetDefaultSpeakerMode(Mixer::kSpeakerModeMono);
    manager->OnAfterLoad(kAfterLoadDefault);
    int kitMode = -1;
    manager->GetSystem()->getSpeakerMode(&kitMode);
    EXPECT_EQ(kitMode, Mixer::kSpeakerModeMono);
    EXPECT_FALSE(source.IsPlaying()) << "the close stops every source";
    // The clip is not stored in any file: it kept its bytes and makes its sound again.
    ASSERT_NE(tone.GetSound(), nullptr);
    // The reload left the source stopped, so it needs a new Play before rendering can move its
    // position off zero.
    source.Play();
    Frame();
    Render(2048);
    EXPECT_GT(PositionOf(source.GetMainChannel()), 0u);
}

TEST_F(AudioTest, TheVolumeNeedsAKitAndTheSettingsReplaceAScriptVolume)
{
    manager->SetVolume(0.25f);
    EXPECT_FLOAT_EQ(manager->GetVolume(), 0.25f);
    float volume = 0.0f;
    manager->GetMasterGroup()->getVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 0.25f);
    // The stored volume reaches the master group only through the load step, where 0.5 replaces
    // the 0.25 set above.
    manager->SetStoredVolume(0.5f);
    manager->OnAfterLoad(kAfterLoadDefault);
    manager->GetMasterGroup()->getVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 0.5f);

    StopAudio();
    Mixer::SetDefaultOutputSettings(LoopbackSettings());
    // This manager is produced but never started, so it has no kit. The update and pause calls
    // below carry no checks: they pass by returning.
    auto* unstarted =
        static_cast<AudioManager*>(Object::Produce(AudioManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    unstarted->SetVolume(0.1f);
    EXPECT_FLOAT_EQ(unstarted->GetVolume(), 1.0f) << "nothing stored without a kit";
    unstarted->Update();
    unstarted->FixedUpdate();
    unstarted->SetPause(true);
    DeleteObject(unstarted);
    StartAudio(LoopbackSettings());
}

TEST_F(AudioTest, ALostDeviceIsTakenAgainAtTheNextUpdate)
{
    AudioSource& source = NewSource("Source", Vector3f::zero, &ToneClip(440.0f, 1.0f));
    source.SetLoop(true);
    source.Play();
    Frame();
    LogCapture log;
    manager->GetSystem()->simulateDeviceLoss();
    Frame();
    EXPECT_TRUE(log.Messages().empty());
    Render(2048);
    // The position counts on through the loss, which shows that the looping channel survived and
    // was not merely started anew by the test.
    EXPECT_GE(PositionOf(source.GetMainChannel()), 2048u);
}
