// Clips: the creation mode, sound types and the format retry, software
// stream instances, a stream from a resource file, and damaged or lying
// data, which must end in one error naming the clip and no sound.

#include <cstdio>

#include "Tests/Runtime/Audio/Engine/AudioTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/ScratchFolder.h"

namespace
{
// Interleaved sine frames at 44100 Hz; the seconds become whole frames, so 0.05 gives 2205 frames
// per channel.
std::vector<float> Tone(float seconds, int channels = 1)
{
    return SineFrames(440.0f, 44100, static_cast<int>(seconds * 44100), channels);
}

// Counts log entries of every kind that hold the name in single quotes. The quotes are part of the
// search, so a clip called 'Ogg' would not be counted in a message about 'CutOgg'.
int ErrorsNaming(const LogCapture& log, const std::string& name)
{
    int count = 0;
    for (const LogCapture::Entry& entry : log.Entries())
        count += entry.message.find("'" + name + "'") != std::string::npos ? 1 : 0;
    return count;
}
} // namespace

TEST_F(AudioTest, TheCreationModeFollowsTheLoadTypeAndSoundType)
{
    // One way to load with the mode expected for a 3D and a 2D clip. In each row the two differ
    // only in the bits 0x10 and 0x08; the rest depends on load type, sound type and stream
    // reference.
    struct Case
    {
        int loadType;
        int type;
        bool streamReference;
        uint32_t mode3D;
        uint32_t mode2D;
    };
    // The last two rows differ only in the stream reference. Without one, a clip meant to stream
    // gets the same mode as one decompressed on load.
    const Case cases[] = {
        {kAudioClipDecompressOnLoad, Mixer::kSoundTypeOggVorbis, false, 0x04008852, 0x0400884A},
        {kAudioClipCompressedInMemory, Mixer::kSoundTypeMPEG, false, 0x04008A52, 0x04008A4A},
        {kAudioClipCompressedInMemory, Mixer::kSoundTypeWAV, false, 0x04008A52, 0x04008A4A},
        {kAudioClipCompressedInMemory, Mixer::kSoundTypeOggVorbis, false, 0x040088D2, 0x040088CA},
        {kAudioClipStreamFromFile, Mixer::kSoundTypeOggVorbis, true, 0x040080D2, 0x040080CA},
        {kAudioClipStreamFromFile, Mixer::kSoundTypeOggVorbis, false, 0x04008852, 0x0400884A},
    };
    for (const Case& c : cases)
    {
        // The final false leaves the clip unloaded: the mode must follow from the settings alone,
        // with no sound data.
        AudioClip& clip = NewClip({}, c.type, c.loadType, true, "Mode", false);
        if (c.streamReference)
            clip.SetStreamReference("/nowhere.resS", 0, 10);
        EXPECT_EQ(clip.GetSoundMode(), c.mode3D) << "load type " << c.loadType << " type " << c.type;
        clip.Set3D(false);
        EXPECT_EQ(clip.GetSoundMode(), c.mode2D) << "load type " << c.loadType << " type " << c.type;
    }
}

TEST_F(AudioTest, EveryFormatLoadsAndAClipKeepsOnlyTheBytesItStreams)
{
    struct Case
    {
        Bytes bytes;
        int type;
        int loadType;
        // True for one row: Ogg kept compressed is decoded from the clip's own bytes during
        // playback. MP3 with the same load type gives them up.
        bool keepsBytes;
    };
    const std::vector<float> frames = Tone(0.5f, 2);
    const Case cases[] = {
        {MakeWav(frames, 2, 44100), Mixer::kSoundTypeWAV, kAudioClipDecompressOnLoad, false},
        {MakeAiff(frames, 2, 44100), Mixer::kSoundTypeAIFF, kAudioClipDecompressOnLoad, false},
        {MakeMp3(frames, 2, 44100), Mixer::kSoundTypeMPEG, kAudioClipCompressedInMemory, false},
        {MakeOgg(frames, 2, 44100), Mixer::kSoundTypeOggVorbis, kAudioClipCompressedInMemory, true},
        {MakeOgg(frames, 2, 44100), Mixer::kSoundTypeUnknown, kAudioClipDecompressOnLoad, false},
    };
    for (const Case& c : cases)
    {
        AudioClip& clip = NewClip(c.bytes, c.type, c.loadType);
        clip.SetIsPersistent(true); // stored in a file: its sample bytes may go
        // Loads again now that the clip counts as persistent, because its bytes may be released
        // only then.
        clip.LoadSound();
        ASSERT_NE(clip.GetSound(), nullptr) << "type " << c.type;
        EXPECT_EQ(clip.GetChannelCount(), 2);
        EXPECT_EQ(clip.GetFrequency(), 44100);
        // The allowance covers codecs that pad the sound at its ends.
        EXPECT_NEAR(clip.GetLength(), 0.5f, 0.06f) << "type " << c.type;
        EXPECT_EQ(!clip.GetAudioData().empty(), c.keepsBytes) << "type " << c.type;
        // Matters for the last row, which is created with an unknown type and must learn it from
        // the data.
        EXPECT_NE(clip.GetType(), Mixer::kSoundTypeUnknown) << "filled in from the sound";
        clip.SetIsPersistent(false);
    }
}

TEST_F(AudioTest, AFormatErrorIsRetriedOnceAsMpeg)
{
    const Bytes mp3 = MakeMp3(Tone(0.5f), 1, 44100);
    // A type without a decoder: the retry as MPEG makes the sound.
    EXPECT_NE(NewClip(mp3, Mixer::kSoundTypeGCADPCM).GetSound(), nullptr);
    // An MPEG stream goes to the audio-queue decoder first, which this kit lacks.
    AudioClip& stream = NewClip(mp3, Mixer::kSoundTypeMPEG, kAudioClipCompressedInMemory);
    // Declares the format before the sound is asked for, so that the clip takes the MPEG way from
    // the start.
    stream.SetFormat(Mixer::kSoundTypeMPEG, 0);
    EXPECT_NE(stream.GetSound(), nullptr);
    // No retry helps WAV bytes under a foreign type.
    LogCapture log;
    EXPECT_EQ(NewClip(MakeWav(Tone(0.1f), 1, 44100), Mixer::kSoundTypeXM, kAudioClipDecompressOnLoad, true, "Foreign")
                  .GetSound(),
              nullptr);
    // The first attempt and the retry both fail, yet together they may log just one error.
    EXPECT_EQ(ErrorsNaming(log, "Foreign"), 1);
}

TEST_F(AudioTest, SoftwareStreamsGrowAnInstancePerPlaybackAndReuseFinishedOnes)
{
    AudioClip& clip = NewClip(MakeOgg(Tone(0.05f), 1, 44100), Mixer::kSoundTypeOggVorbis, kAudioClipCompressedInMemory);
    // Loading already makes one instance, so the first playback needs no new one; the second,
    // which overlaps it, does.
    ASSERT_EQ(clip.GetStreamInstanceCount(), 1);
    AudioSource& first = NewSource("First", Vector3f::zero, &clip);
    AudioSource& second = NewSource("Second", Vector3f::zero, &clip);
    AudioSource& third = NewSource("Third", Vector3f::zero, &clip);
    first.Play();
    second.Play();
    EXPECT_EQ(clip.GetStreamInstanceCount(), 2);
    Frame();
    // 8820 frames are 0.2 seconds, four times the clip's length, so both playbacks are surely
    // over.
    Render(44100 / 5); // both end
    Frame();
    third.Play();
    EXPECT_EQ(clip.GetStreamInstanceCount(), 2) << "the first instance is reused";
    EXPECT_FALSE(first.GetMainChannel()) << "its finished owner is stopped";
    EXPECT_TRUE(third.IsPlaying());
}

TEST_F(AudioTest, AClipStreamsFromItsRangeOfAResourceFile)
{
    ScratchFolder folder;
    const Bytes ogg = MakeOgg(Tone(0.5f), 1, 44100);
    // Filler before and after the Ogg data, so a wrong offset or size reaches bytes that are not
    // part of the sound.
    Bytes file(1000, 0xAB);
    file.insert(file.end(), ogg.begin(), ogg.end());
    file.insert(file.end(), 500, 0xCD);
    const std::string path = folder.Path() + "/level.resS";
    WriteFile(path, file);

    struct Case
    {
        int offset;
        int size;
        bool plays;
    };
    // The extra 501 in the second row is the 500 bytes of filler plus one, so the range ends a
    // single byte past the file. The last row lies inside the file but covers just the filler, so
    // it must fail on content.
    const Case cases[] = {
        {1000, static_cast<int>(ogg.size()), true},
        {1000, static_cast<int>(ogg.size()) + 501, false}, // past the end of the file
        {-4, 100, false},
        {static_cast<int>(file.size()) + 10, 10, false},
        {0, 1000, false}, // not Ogg at all
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        // Created without data and without loading, as the stream reference must be set before
        // LoadSound looks for the sound.
        AudioClip& clip = NewClip({}, Mixer::kSoundTypeOggVorbis, kAudioClipStreamFromFile, true, "Streamed", false);
        clip.SetStreamReference(path, c.offset, c.size);
        EXPECT_EQ(clip.LoadSound(), c.plays) << c.offset << " + " << c.size;
        EXPECT_EQ(ErrorsNaming(log, "Streamed"), c.plays ? 0 : 1);
        if (!c.plays)
            continue;
        EXPECT_NEAR(clip.GetLength(), 0.5f, 0.05f);
        // A streamed clip is charged for its stream buffer, whatever the size of its range in the
        // file.
        EXPECT_EQ(clip.GetRuntimeMemorySize(), static_cast<int>(AudioManager::kStreamBufferSize));
        AudioSource& source = NewSource("Source", Vector3f::zero, &clip);
        source.Play();
        Frame();
        const std::vector<float> out = Render(4096);
        EXPECT_GT(ChannelRms(out.data(), 4096, 2, 0), 0.05);
    }
}

TEST_F(AudioTest, DamagedClipsLogOneErrorAndMakeNoSound)
{
    const std::vector<float> frames = Tone(0.2f);
    const Bytes wav = MakeWav(frames, 1, 44100);
    const Bytes aiff = MakeAiff(frames, 1, 44100);
    const Bytes ogg = MakeOgg(frames, 1, 44100);
    const Bytes mp3 = MakeMp3(frames, 1, 44100);
    // Copies the first `size` bytes. It does not clamp, so `size` must not exceed the file's
    // length.
    auto cut = [](const Bytes& bytes, size_t size) { return Bytes(bytes.begin(), bytes.begin() + size); };
    Bytes lyingWav = wav;
    // The little-endian size becomes 2147483647, while the 8820 mono samples take 17640 bytes.
    lyingWav[40] = 0xFF; // the data chunk claims far more than there is
    lyingWav[41] = 0xFF;
    lyingWav[42] = 0xFF;
    lyingWav[43] = 0x7F;
    // A damaged file under the type it claims to be. The name has to differ from row to row, since
    // the errors are found by it.
    struct Case
    {
        const char* name;
        Bytes bytes;
        int type;
        int loadType;
    };
    const Case cases[] = {
        {"CutWav", cut(wav, 30), Mixer::kSoundTypeWAV, kAudioClipDecompressOnLoad},
        {"LyingWav", lyingWav, Mixer::kSoundTypeWAV, kAudioClipDecompressOnLoad},
        {"GarbageWav", Garbage(4000, 1), Mixer::kSoundTypeWAV, kAudioClipDecompressOnLoad},
        {"CutAiff", cut(aiff, 20), Mixer::kSoundTypeAIFF, kAudioClipDecompressOnLoad},
        {"GarbageAiff", Garbage(4000, 2), Mixer::kSoundTypeAIFF, kAudioClipCompressedInMemory},
        {"CutOgg", cut(ogg, 40), Mixer::kSoundTypeOggVorbis, kAudioClipCompressedInMemory},
        {"GarbageOgg", Garbage(4000, 3), Mixer::kSoundTypeOggVorbis, kAudioClipDecompressOnLoad},
        {"GarbageMpeg", Garbage(4000, 4), Mixer::kSoundTypeMPEG, kAudioClipCompressedInMemory},
        {"Empty", {}, Mixer::kSoundTypeWAV, kAudioClipDecompressOnLoad},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        // Not loaded on creation, so both the result and the one error belong to the LoadSound
        // call below.
        AudioClip& clip = NewClip(c.bytes, c.type, c.loadType, true, c.name, false);
        clip.SetIsPersistent(true);
        EXPECT_FALSE(clip.LoadSound()) << c.name;
        EXPECT_EQ(clip.GetSound(), nullptr) << c.name;
        EXPECT_EQ(ErrorsNaming(log, c.name), 1) << c.name;
        EXPECT_EQ(clip.GetLength(), 0.0f);
        // Asking a clip without a sound for a channel must answer with an empty one instead of
        // failing.
        EXPECT_FALSE(clip.CreateChannel()) << c.name;
        clip.SetIsPersistent(false);
    }
}

// An Ogg clip's length is its last page's claim. One that no stream of its
// bytes could hold, or that goes back from the page before it, is refused
// at load with one error naming the clip and the claim, whichever way the
// clip is loaded; the player runs on and other clips still play.
TEST_F(AudioTest, AnOggWhoseLastPageLiesAboutItsLengthIsRefused)
{
    // Two seconds of noise; it compresses badly, which helps give the stream the second audio page
    // the backwards case needs.
    const Bytes ogg = MakeOgg(NoiseFrames(88200, 1), 1, 44100);
    const int64_t before = OggGranuleBeforeLast(ogg);
    ASSERT_GT(before, 0) << "the fixture needs a page before the last";
    struct Case
    {
        const char* name;
        int64_t granule;
        // Part of the message that states the length claimed: 1 << 33 must appear as 8589934592,
        // so the number is reported without being cut to 32 bits.
        const char* claim;
    };
    const Case cases[] = {
        {"Granule2To33", int64_t(1) << 33, "claims 8589934592 frames, more than its"},
        {"Granule2To40", int64_t(1) << 40, "claims 1099511627776 frames, more than its"},
        {"GranuleMax", INT64_MAX, "claims 9223372036854775807 frames, more than its"},
        {"GranuleBackwards", before / 2, "fewer than the page before it"},
    };
    // Decoding at load and decoding during playback must both refuse the file at load, not once it
    // plays.
    for (int loadType : {kAudioClipDecompressOnLoad, kAudioClipCompressedInMemory})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + ", load type " + std::to_string(loadType));
            LogCapture log;
            AudioClip& clip =
                NewClip(WithLastOggGranule(ogg, c.granule), Mixer::kSoundTypeOggVorbis, loadType, true, c.name, false);
            EXPECT_FALSE(clip.LoadSound());
            EXPECT_EQ(clip.GetSound(), nullptr);
            // An assert, as the checks below read the first message.
            ASSERT_EQ(log.Messages().size(), 1u);
            EXPECT_NE(log.Messages()[0].find(std::string("'") + c.name + "'"), std::string::npos) << log.Messages()[0];
            EXPECT_NE(log.Messages()[0].find(c.claim), std::string::npos) << log.Messages()[0];
            EXPECT_EQ(clip.GetSampleCount(), 0u);
        }
    }
    // The true length still loads, and a healthy clip plays beside the refused ones.
    AudioClip& honest = NewClip(WithLastOggGranule(ogg, LastOggGranule(ogg)), Mixer::kSoundTypeOggVorbis);
    ASSERT_NE(honest.GetSound(), nullptr);
    // 88200 frames at 44100 Hz are two seconds.
    EXPECT_NEAR(honest.GetLength(), 2.0f, 0.06f);
    NewListener();
    AudioSource& source = NewSource("Healthy", Vector3f::zero, &honest);
    source.Play();
    Frame();
    const std::vector<float> out = Render(4096);
    EXPECT_GT(ChannelRms(out.data(), 4096, 2, 0), 0.05);
}
