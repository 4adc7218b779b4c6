// One second of 32 mono voices, each at its own pitch, gain and pan, mixed
// at 44.1 kHz into stereo: through 32 AudioSources on the engine's mixer
// (rendered by OpenAL Soft's loopback device as one stream of direct
// channels), against the same voices as 32 OpenAL sources on a loopback
// device, and against a hand-written resampling loop. Then an Ogg clip
// decoded whole at load, against libvorbisfile alone.

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Benchmarks/Support/ObjectModelBenchmarkClasses.h"
#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/DynamicsClasses.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Tools/SoundFileWriter/SoundFileWriter.h"

namespace
{
constexpr int kRate = 44100;
constexpr int kVoices = 32;
// One second expressed in frames, which is why it equals the rate; stereo buffers need twice as
// many floats.
constexpr int kSecond = kRate;

struct VoiceSetting
{
    float pitch;
    float gain;
    float pan;
};

// Gives voice i the same settings in all three mixers. Voice 0 has pitch 0.75, gain 0.2 and pan
// -1; voice 31 has pitch 0.75 + 15.5 / 32 = 1.234, gain 0.35 (31 % 5 is 1) and pan 1. Pan divides
// by kVoices - 1 so that it reaches both ends exactly; OpenALScene relies on it staying within -1
// to 1.
VoiceSetting Setting(int i)
{
    return {0.75f + 0.5f * i / kVoices, 0.2f + 0.6f * (i % 5) / 4.0f, -1.0f + 2.0f * i / (kVoices - 1)};
}

// Generated once and used as the source of all three mixes. A second holds 440 whole cycles, so
// the looped tone joins its own start smoothly.
const std::vector<float>& Tone()
{
    static const std::vector<float> tone = SineFrames(440.0f, kRate, kSecond, 1, 0.5f);
    return tone;
}

// The engine ---------------------------------------------------------------------------

void RegisterClasses()
{
    RegisterObjectModelBenchmarkClasses();
    Behaviour::RegisterClass();
    RegisterDynamicsClassesNow();
    RegisterAudioClassesNow();
}

// Produces an object and applies its defaults, but does not call OnAfterLoad; callers do that once
// they have set the properties it should see.
template <class T>
T& Make()
{
    auto* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    object->ResetDefaults();
    return *object;
}

// Process-wide engine state with the 32 voices already playing. The constructor registers and
// initialises the classes, installs the time and audio managers, loads one clip and then starts
// the sources, each step using what the earlier ones set up.
struct Engine
{
    Engine()
    {
        RegisterMaximumClassID(221);
        RegisterClassCallbacks(GameObject::kClassID, &RegisterClasses, nullptr, nullptr);
        Object::InitializeClassHierarchy();
        MessageHandler::InitializeMessageIdentifiers();
        InitializeGlobalManagerClassIDs();
        Behaviour::InitializeClass();
        InitializeDynamicsClasses();
        BuildMessageHandler();
        SetGlobalManager(kTimeManager, CreateObject<TimeManager>(kAfterLoadCreatedInCode, kMemBaseObject));
        // Loopback output is chosen before the audio manager is made. The benchmark then pulls
        // samples itself through renderLoopback, as fast as they can be mixed, where a sound card
        // would set the pace.
        Mixer::OutputSettings settings;
        settings.output = Mixer::kOutputLoopback;
        Mixer::SetDefaultOutputSettings(settings);
        manager = &Make<AudioManager>();
        SetGlobalManager(kAudioManager, manager);
        manager->OnAfterLoad(kAfterLoadDefault);

        const Bytes wav = MakeWav(Tone(), 1, kRate);
        AudioClip& clip = Make<AudioClip>();
        clip.SetAudioData(wav.data(), wav.size());
        clip.SetFormat(Mixer::kSoundTypeWAV, 0);
        // The clip is not positional, so the stereo placement comes from SetPan below.
        clip.Set3D(false);
        clip.LoadSound();
        for (int i = 0; i < kVoices; ++i)
        {
            auto& gameObject = Make<GameObject>();
            gameObject.AddComponentInternal(&Make<Transform>());
            gameObject.Activate();
            AudioSource& source = Make<AudioSource>();
            gameObject.AddComponentInternal(&source);
            // Turned off before OnAfterLoad, so the explicit Play below is what starts the voice.
            source.SetPlayOnAwake(false);
            source.SetAudioClip(&clip);
            source.SetLoop(true);
            source.SetPitch(Setting(i).pitch);
            source.SetVolume(Setting(i).gain);
            source.SetPan(Setting(i).pan);
            source.OnAfterLoad(kAfterLoadCreatedInCode);
            source.Play();
        }
        manager->Update();
    }

    AudioManager* manager = nullptr;
};

// A function-local static, so the set-up runs once, outside the timed loops, and is shared by the
// mixing, SetData and Ogg benchmarks.
Engine& GetEngine()
{
    static Engine engine;
    return engine;
}

void BM_Mix32AudioSources(benchmark::State& state)
{
    Engine& engine = GetEngine();
    // Interleaved stereo: 88,200 floats, while renderLoopback is given the length as 44,100
    // frames.
    std::vector<float> out(static_cast<size_t>(kSecond) * 2);
    for (auto _ : state)
    {
        // The manager's per-frame update is part of the measured cost. The sources loop, so each
        // iteration still has all the voices to mix.
        engine.manager->Update();
        engine.manager->GetSystem()->renderLoopback(out.data(), kSecond);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Mix32AudioSources)->Unit(benchmark::kMillisecond);

// OpenAL Soft by hand ------------------------------------------------------------------------

struct OpenALScene
{
    OpenALScene()
    {
        // The loopback calls belong to an OpenAL Soft extension, so they are looked up by name at
        // run time with no device open yet.
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        device = openLoopback(nullptr);
        // Key and value pairs ended by 0. Stereo float must agree with the buffer that
        // BM_Mix32OpenALSources passes to render, as the render call takes an untyped pointer.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY, kRate, 0};
        context = alcCreateContext(device, attributes);
        // The al calls below act on the current context, so this has to come before the buffer and
        // the sources are created.
        alcMakeContextCurrent(context);
        std::vector<int16_t> samples(Tone().size());
        // The tone peaks at about 0.5, so the scaled values stay near 16,383 and fit in 16 bits
        // without clamping.
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>(Tone()[i] * 32767.0f);
        alGenBuffers(1, &buffer);
        // The size is in bytes, hence two per mono sample.
        alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * 2), kRate);
        sources.resize(kVoices);
        alGenSources(kVoices, sources.data());
        for (int i = 0; i < kVoices; ++i)
        {
            const VoiceSetting setting = Setting(i);
            const ALuint source = sources[i];
            alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
            alSourcei(source, AL_LOOPING, AL_TRUE);
            alSourcef(source, AL_PITCH, setting.pitch);
            alSourcef(source, AL_GAIN, setting.gain);
            // Panned by placing it on a unit circle around the listener.
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            // No attenuation with distance, so AL_GAIN alone sets the level.
            alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
            // The depth is chosen to keep the distance at 1: pan 0 gives (0, 0, -1), straight
            // ahead, and pan -1 gives (-1, 0, 0), fully left. A pan outside -1 to 1 would take the
            // root of a negative number.
            alSource3f(source, AL_POSITION, setting.pan, 0.0f, -std::sqrt(1.0f - setting.pan * setting.pan));
        }
        // One call starts all the voices together.
        alSourcePlayv(kVoices, sources.data());
    }

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    ALuint buffer = 0;
    std::vector<ALuint> sources;
};

void BM_Mix32OpenALSources(benchmark::State& state)
{
    static OpenALScene scene;
    // The current context is process-wide state that the engine's mixer may have changed, so it is
    // selected again on every run.
    alcMakeContextCurrent(scene.context);
    std::vector<float> out(static_cast<size_t>(kSecond) * 2);
    for (auto _ : state)
    {
        scene.render(scene.device, out.data(), kSecond);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Mix32OpenALSources)->Unit(benchmark::kMillisecond);

// A hand-written loop ---------------------------------------------------------------------------

void BM_Mix32HandLoop(benchmark::State& state)
{
    const std::vector<float>& tone = Tone();
    const double length = static_cast<double>(tone.size());
    // Fractional read positions, one per voice, kept across iterations so that each second
    // continues where the last one ended. Voice 31 advances 54,435.94 frames per second, so it
    // wraps once and starts its second pass at about 10,335.94.
    std::vector<double> positions(kVoices, 0.0);
    std::vector<float> out(static_cast<size_t>(kSecond) * 2);
    for (auto _ : state)
    {
        std::fill(out.begin(), out.end(), 0.0f);
        for (int v = 0; v < kVoices; ++v)
        {
            const VoiceSetting setting = Setting(v);
            // Maps pan to an angle from 0 to a quarter turn for a constant-power pan: pan -1 gives
            // all left, pan 1 all right, and pan 0 gives cos and sin of 45 degrees, 0.707 each, so
            // the squares of the two gains always add up to gain squared.
            const float angle = (setting.pan + 1.0f) * 0.25f * 3.14159265f;
            const float left = setting.gain * std::cos(angle);
            const float right = setting.gain * std::sin(angle);
            double position = positions[v];
            for (int i = 0; i < kSecond; ++i)
            {
                // Truncation gives the frame at or before the position, and the remainder is the
                // weight of the next frame: position 10.25 mixes three quarters of frame 10 with a
                // quarter of frame 11.
                const size_t index = static_cast<size_t>(position);
                const float t = static_cast<float>(position - index);
                const float a = tone[index];
                // After the last frame the neighbour is frame 0, which keeps the read in bounds
                // and interpolates across the loop point.
                const float b = tone[index + 1 < tone.size() ? index + 1 : 0];
                const float sample = a + (b - a) * t;
                out[2 * i] += sample * left;
                out[2 * i + 1] += sample * right;
                position += setting.pitch;
                // One subtraction is enough because a step is below 1.25 frames. It keeps position
                // under length, which the unchecked tone[index] depends on.
                if (position >= length)
                    position -= length;
            }
            positions[v] = position;
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Mix32HandLoop)->Unit(benchmark::kMillisecond);
} // namespace

// SetData then GetData of one second of a 16-bit stereo clip, against a hand
// loop converting the same floats to 16 bits and back.
struct SampleData
{
    // GetEngine comes first because the clip can only be produced and loaded once the classes and
    // the audio system are up. The new samples are a different tone from the one loaded, and back
    // is sized to match them so that GetData has room for every float.
    SampleData()
    {
        GetEngine();
        const Bytes wav = MakeWav(SineFrames(440.0f, kRate, kSecond, 2, 0.5f), 2, kRate);
        clip = &Make<AudioClip>();
        clip->SetAudioData(wav.data(), wav.size());
        clip->SetFormat(Mixer::kSoundTypeWAV, 0);
        clip->LoadSound();
        samples = SineFrames(330.0f, kRate, kSecond, 2, 0.5f);
        back.resize(samples.size());
    }
    AudioClip* clip = nullptr;
    std::vector<float> samples;
    std::vector<float> back;
};

void BM_ClipSetGetData16BitStereo(benchmark::State& state)
{
    static SampleData data;
    for (auto _ : state)
    {
        // The length is in frames, so 44,100 here moves 88,200 floats each way.
        data.clip->SetData(data.samples.data(), kSecond, 0);
        data.clip->GetData(data.back.data(), kSecond, 0);
        benchmark::DoNotOptimize(data.back.data());
    }
}
BENCHMARK(BM_ClipSetGetData16BitStereo)->Unit(benchmark::kMicrosecond);

void BM_HandConvert16BitStereo(benchmark::State& state)
{
    static SampleData data;
    std::vector<int16_t> stored(data.samples.size());
    for (auto _ : state)
    {
        // Scaling by 32768 makes 0.5 exactly 16384, but 1.0 would become 32768, one more than
        // int16_t can hold, hence the clamp before the cast.
        for (size_t i = 0; i < data.samples.size(); ++i)
            stored[i] = static_cast<int16_t>(std::clamp(data.samples[i] * 32768.0f, -32768.0f, 32767.0f));
        // The inverse scale: 16384 comes back as 0.5 and -32768 as -1.
        for (size_t i = 0; i < stored.size(); ++i)
            data.back[i] = static_cast<float>(stored[i]) * (1.0f / 32768.0f);
        benchmark::DoNotOptimize(data.back.data());
    }
}
BENCHMARK(BM_HandConvert16BitStereo)->Unit(benchmark::kMicrosecond);

// Ogg Vorbis decoded whole at load ------------------------------------------------------
// A clip of five seconds of stereo, loaded as a sample (every frame decoded
// into memory, the length checked against the stream): through AudioClip
// and the kit's decoder, against libvorbisfile decoding the same bytes
// from memory into one buffer.

namespace
{
const Bytes& OggClipBytes()
{
    // Encoded once, on first use. Each sample gets one noise byte mapped to between -0.125 and
    // 0.124, so the stream carries wideband content and not just a bare tone, and the peak stays
    // near 0.525, clear of clipping.
    static const Bytes ogg = [] {
        std::vector<float> frames = SineFrames(440.0f, kRate, 5 * kSecond, 2, 0.4f);
        const Bytes noise = Garbage(frames.size(), 11);
        for (size_t i = 0; i < frames.size(); ++i)
            frames[i] += (static_cast<float>(noise[i]) - 128.0f) / 1024.0f;
        return MakeOgg(frames, 2, kRate);
    }();
    return ogg;
}

// A read cursor over bytes it does not own; position must never pass the size, or the subtraction
// in ReadOggMemory would wrap around.
struct OggMemory
{
    const Bytes* bytes;
    size_t position;
};

// A read callback with the contract of fread: it copies at most what is left, moves the cursor and
// returns the number of items, with 0 meaning the end. With 100 bytes left and a request for 8,500
// items of size 1 it returns 100.
size_t ReadOggMemory(void* out, size_t size, size_t count, void* source)
{
    auto* memory = static_cast<OggMemory*>(source);
    const size_t wanted = size * count;
    const size_t taken = std::min(wanted, memory->bytes->size() - memory->position);
    std::memcpy(out, memory->bytes->data() + memory->position, taken);
    memory->position += taken;
    // Guards the division when a caller asks for items of size 0.
    return size ? taken / size : 0;
}
} // namespace

void BM_DecodeOggClip(benchmark::State& state)
{
    GetEngine();
    AudioClip& clip = Make<AudioClip>();
    clip.SetAudioData(OggClipBytes().data(), OggClipBytes().size());
    clip.SetFormat(Mixer::kSoundTypeOggVorbis, 0);
    // The encoded bytes are set once above, so the loop times LoadSound alone; the sounds are
    // released after it.
    for (auto _ : state)
    {
        if (!clip.LoadSound())
            state.SkipWithError("the clip did not load");
        benchmark::DoNotOptimize(clip.GetSound());
    }
    clip.ReleaseSounds();
}
BENCHMARK(BM_DecodeOggClip)->Unit(benchmark::kMillisecond);

void BM_RawVorbisfileDecode(benchmark::State& state)
{
    // Only reading is provided. Without a seek callback libvorbisfile treats the source as an
    // unseekable stream and decodes it front to back, and without a close callback the memory
    // stays the caller's.
    const ov_callbacks callbacks = {&ReadOggMemory, nullptr, nullptr, nullptr};
    std::vector<float> samples;
    for (auto _ : state)
    {
        // A fresh cursor at 0 for each iteration, since the previous decode left its own at the
        // end.
        OggMemory memory{&OggClipBytes(), 0};
        OggVorbis_File file;
        if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0)
        {
            state.SkipWithError("libvorbisfile did not open the bytes");
            // Leaves before anything reads from a file that was never opened.
            break;
        }
        // clear keeps the capacity, so after the first iteration the pushes no longer reallocate.
        samples.clear();
        float** planes = nullptr;
        int link = 0;
        // got is the number of frames per channel, at most 4,096. It is 0 at the end of the stream
        // and negative on an error, and either ends the loop.
        for (long got; (got = ov_read_float(&file, &planes, 4096, &link)) > 0;)
        {
            for (long i = 0; i < got; ++i)
            {
                // The decoder returns one array per channel, in its own memory, valid only until
                // the next read, so the frames are interleaved into samples right away. Reading
                // planes[1] relies on the stream being stereo, as OggClipBytes makes it.
                samples.push_back(planes[0][i]);
                samples.push_back(planes[1][i]);
            }
        }
        // Frees the decoder state that opening the stream allocated; without it each iteration
        // would leak a decoder.
        ov_clear(&file);
        benchmark::DoNotOptimize(samples.data());
    }
}
BENCHMARK(BM_RawVorbisfileDecode)->Unit(benchmark::kMillisecond);
