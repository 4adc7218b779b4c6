#include "Tools/PlayerBundle/AudioSample.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Graphics/Transform.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"
#include "Tools/PlayerBundle/SampleObjects.h"
#include "Tools/SoundFileWriter/SoundFileWriter.h"

namespace
{
using sample::Make;
constexpr int kRate = 44100;


// Half a second of A4, then half a second of E5.
std::vector<float> TwoTones()
{
    std::vector<float> frames = SineFrames(440.0f, kRate, kRate / 2, 1, 0.4f);
    const std::vector<float> high = SineFrames(659.25f, kRate, kRate / 2, 1, 0.4f);
    frames.insert(frames.end(), high.begin(), high.end());
    return frames;
}

AudioClip& MakeClip(const char* name, const Bytes& bytes, int type, int loadType, bool is3D)
{
    AudioClip& clip = Make<AudioClip>();
    clip.SetName(name);
    clip.SetAudioData(bytes.data(), bytes.size());
    clip.SetFormat(type, 0);
    clip.SetLoadType(loadType);
    clip.Set3D(is3D);
    return clip;
}

AudioSource& AddSource(Orvex::GameObject& gameObject, AudioClip& clip, bool loop)
{
    AudioSource& source = Make<AudioSource>();
    gameObject.AddComponentInternal(&source);
    source.SetAudioClip(&clip);
    source.SetLoop(loop);
    source.SetPlayOnAwake(true);
    return source;
}
} // namespace

void AddSampleSounds(DataFolderWriter& writer, Orvex::GameObject& listener, Orvex::GameObject& voice,
                     Orvex::GameObject& mover,
                     Orvex::GameObject& greeter)
{
    listener.AddComponentInternal(&Make<AudioListener>());
    // The source the director's script plays its own clip on, on a child:
    // the listener's filters stay on the whole mix.
    AudioSource& scripted = Make<AudioSource>();
    voice.AddComponentInternal(&scripted);
    scripted.SetPlayOnAwake(false);

    const std::vector<float> tones = TwoTones();
    AudioClip& wav = MakeClip("TwoTones", MakeWav(tones, 1, kRate), Mixer::kSoundTypeWAV, kAudioClipDecompressOnLoad, true);
    writer.Add(DataFolderWriter::SharedAssetsFileName(0), wav);
    // Two units in front of the listener: centred at first, then more and
    // more to the right as the Mover drifts along x.
    mover.GetComponent<Transform>().SetLocalPosition(Vector3f(0.0f, 0.0f, 2.0f));
    AddSource(mover, wav, true);

    AudioClip& ogg =
        MakeClip("TwoTonesOgg", MakeOgg(tones, 1, kRate), Mixer::kSoundTypeOggVorbis, kAudioClipCompressedInMemory, false);
    writer.Add(DataFolderWriter::SharedAssetsFileName(1), ogg);
    AddSource(greeter, ogg, false);
}
