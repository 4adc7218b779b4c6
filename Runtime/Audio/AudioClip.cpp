/*
 * Decides how a clip's data reaches the kit and who owns the resulting sounds. Transfer fills the
 * stored fields, an after-load hook calls LoadSound, and that picks a mode with GetSoundMode,
 * makes the sound with CreateSound and reads channels, bits, frequency and 3D mode back from the
 * kit. CreateChannel then serves playbacks. For software streams the sounds belong to
 * m_StreamInstances and m_Sound merely points at one of them; otherwise m_Sound is itself the
 * owner. ReleaseSounds depends on that difference, and LoadSound runs it before making anything
 * new.
 */
#include "Runtime/Audio/AudioClip.h"

#include <type_traits>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioScriptService.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(AudioClip)

namespace
{
constexpr const char* kClipSource = "Runtime/Audio/AudioClip";
constexpr uint32_t kBaseMode = Mixer::kModeLoopNormal | Mixer::kModeSoftware | Mixer::kModeMPEGSearch |
                               Mixer::kMode3DCustomRolloff;

// Types the kit keeps compressed in memory rather than streaming them.
bool IsCompressedSampleType(int type)
{
    // Ogg Vorbis is not in this list, so GetSoundMode opens a compressed-in-memory Ogg clip as a
    // stream over its bytes instead of as a compressed sample.
    switch (type)
    {
    case Mixer::kSoundTypeAIFF:
    case Mixer::kSoundTypeGCADPCM:
    case Mixer::kSoundTypeIT:
    case Mixer::kSoundTypeMOD:
    case Mixer::kSoundTypeMPEG:
    case Mixer::kSoundTypeS3M:
    case Mixer::kSoundTypeWAV:
    case Mixer::kSoundTypeXM:
    case Mixer::kSoundTypeXMA: return true;
    default: return false;
    }
}
} // namespace

AudioClip::AudioClip(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_AudioData(kMemAudioData) {}

AudioClip::~AudioClip()
{
    m_KeptSamples.clear();
    // Cleared before ReleaseSounds, whose KeepScriptSamples step would otherwise copy out the
    // samples of a clip that is going away.
    m_ScriptMade = false;
    ReleaseSounds();
    // The binding goes last, because the read callback of a sound that still exists looks up the
    // clip and calls its script through the service.
    if (m_ScriptBinding.object)
        GetService<AudioScriptService>().UnbindScriptClip(*this);
}

template <class TransferFunction>
void AudioClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_Format, "m_Format", 16);
    transfer.Transfer(m_Type, "m_Type", 16);
    transfer.Transfer(m_3D, "m_3D", 16);
    transfer.Transfer(m_UseHardware, "m_UseHardware", 16);
    transfer.Align();
    transfer.TransferWithTypeString(m_Stream, "m_Stream", "int", 16);
    // A streamed clip keeps only where its bytes lie in the file's streamed
    // resource image.
    if constexpr (std::is_same_v<TransferFunction, ReadTransfer>)
    {
        // Reading into an object that was loaded before must not leave the old path behind, since
        // HasStreamReference tests nothing but the path.
        m_StreamPath.clear();
        if (m_Stream == kAudioClipStreamFromFile)
        {
            transfer.SelectResourceImage(kResourceImageStreamed);
            ResourceImage* image = transfer.GetSelectedResourceImage();
            transfer.ClearResourceImageSelection();
            // With no image the read falls through to m_AudioData below, so a clip marked as
            // streamed can still carry its own bytes.
            if (image)
            {
                transfer.Transfer(m_StreamSize, "ri_size");
                transfer.Transfer(m_StreamOffset, "ri_offset");
                m_StreamPath = image->GetPath();
                // The file range now stands in for the bytes; returning here also skips the
                // m_AudioData field, just as the write branch does.
                m_AudioData.clear();
                return;
            }
        }
    }
    if constexpr (std::is_same_v<TransferFunction, WriteTransfer>)
    {
        // The path itself is not written, because reading takes it from the resource image. A clip
        // marked as streamed but without a path writes its bytes instead.
        if (HasStreamReference() && m_Stream == kAudioClipStreamFromFile)
        {
            transfer.Transfer(m_StreamSize, "ri_size");
            transfer.Transfer(m_StreamOffset, "ri_offset");
            return;
        }
    }
    transfer.Transfer(m_AudioData, "m_AudioData");
    transfer.Align();
}

void AudioClip::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    if (mode & 2)
        return;
    LoadSound();
}

void AudioClip::OnAfterLoadThreaded(int mode)
{
    LoadSound();
}

// Copies the bytes without touching a sound that already exists; they are heard after the next
// LoadSound.
void AudioClip::SetAudioData(const uint8_t* bytes, size_t size)
{
    m_AudioData.assign(bytes, bytes + size);
}

void AudioClip::SetStreamReference(const std::string& path, int offset, int size)
{
    m_StreamPath = path;
    m_StreamOffset = offset;
    m_StreamSize = size;
}

// The order of the tests matters: a script-made clip ignores the load type, and a stream reference
// wins over it. Computed anew from the fields on each call, so a caller can ask whether the clip
// streams without any stored flag. For example, load type 1 with MPEG data gives a compressed
// sample, while load type 0 with the same bytes gives a plain in-memory sample.
uint32_t AudioClip::GetSoundMode() const
{
    uint32_t mode = kBaseMode | (m_3D ? Mixer::kMode3D : Mixer::kMode2D);
    if (m_ScriptMade)
        return mode | Mixer::kModeOpenUser | (m_ScriptStream ? Mixer::kModeCreateStream : 0u);
    if (HasStreamReference())
        return mode | Mixer::kModeCreateStream;
    if (m_Stream == kAudioClipCompressedInMemory)
        return mode | Mixer::kModeOpenMemory |
               (IsCompressedSampleType(m_Type) ? Mixer::kModeCreateCompressedSample : Mixer::kModeCreateStream);
    return mode | Mixer::kModeOpenMemory;
}

// The stream reference's file range, or the bytes; a sample's bytes are
// released once the kit has decoded them, unless the clip has no file to
// read them from again after a kit reset.
Mixer::Sound* AudioClip::CreateSound()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (!manager)
        return nullptr;
    if (m_ScriptMade)
        return CreateScriptSound();
    const uint32_t mode = GetSoundMode();
    Mixer::CreateSoundExInfo info;
    info.suggestedSoundType = m_Type;
    info.format = m_Format;
    info.length = static_cast<unsigned>(m_AudioData.size());
    info.defaultFrequency = m_Frequency;
    info.channelCount = m_Channels;
    info.userData = this;
    if (HasStreamReference())
    {
        info.length = static_cast<unsigned>(m_StreamSize);
        info.fileOffset = static_cast<unsigned>(m_StreamOffset);
        // Checked before the kit sees the range, since the unsigned casts above turn -1 into
        // 4294967295.
        if (m_StreamSize < 0 || m_StreamOffset < 0)
        {
            manager->KitSucceeded(Mixer::kErrFileBad);
            return nullptr;
        }
        return manager->CreateSound(m_StreamPath.c_str(), info, mode, m_UseHardware);
    }
    if (m_AudioData.empty())
        return nullptr;
    // The name parameter carries the address of the bytes here, not a path; kModeOpenMemory in the
    // mode and info.length tell the kit how to take it.
    Mixer::Sound* sound =
        manager->CreateSound(reinterpret_cast<const char*>(m_AudioData.data()), info, mode, m_UseHardware);
    // A stream keeps its bytes because CreateChannel comes back to CreateSound for each further
    // instance, whereas one sample sound serves all its channels.
    if (sound && !(mode & Mixer::kModeCreateStream) && IsPersistent())
        m_AudioData.clear_dealloc();
    return sound;
}

bool AudioClip::LoadSound()
{
    // For a script-made sample this also sets its current samples aside, and RestoreScriptSamples
    // puts them back at the end.
    ReleaseSounds();
    const bool hasData = !m_AudioData.empty() || HasStreamReference() || m_ScriptMade;
    Mixer::Sound* sound = CreateSound();
    // A clip with nothing to play is not a failure: IsReadyToPlay stays true for it, and an empty
    // clip made in code is not logged either.
    m_SoundFailed = !sound && hasData;
    if (!sound)
    {
        if (hasData || IsPersistent())
        {
            std::string reason = hasData ? "" : "it has no audio data";
            if (AudioManager* manager = GetAudioManagerPtr(); hasData && manager)
            {
                reason = manager->GetLastErrorText();
                const char* detail = nullptr;
                if (manager->GetSystem() && manager->GetSystem()->getLastErrorDetail(&detail) == Mixer::kOK && detail &&
                    *detail)
                    reason += std::string(" (") + detail + ")";
            }
            LogMessageString(std::string("Audio clip '") + GetName() + "' has no sound: " + reason, 0, kClipSource,
                             __LINE__, kLogModeError, GetInstanceID());
        }
        return false;
    }
    m_Sound = sound;
    const uint32_t mode = GetSoundMode();
    const bool streams = (mode & Mixer::kModeCreateStream) != 0;
    // The first instance enters the list with an empty channel, so it counts as idle and the first
    // CreateChannel call plays it instead of making a second sound.
    if (streams && !m_UseHardware)
        m_StreamInstances.emplace_back(sound, Mixer::Channel());
    int type = 0;
    int format = 0;
    sound->getFormat(&type, &format, &m_Channels, &m_BitsPerSample);
    // A stored type or format is kept; the kit's answer fills in just the unknown ones. Channels
    // and bits per sample are not stored with the clip and are taken from the sound on each load.
    if (m_Type == Mixer::kSoundTypeUnknown)
        m_Type = type;
    if (m_Format == Mixer::kSoundFormatNone)
        m_Format = format;
    float frequency = 0.0f;
    sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
    m_Frequency = static_cast<int>(frequency);
    uint32_t soundMode = 0;
    sound->getMode(&soundMode);
    m_3D = (soundMode & Mixer::kMode3D) != 0;
    // For a hardware stream this sound served to read the properties above. CreateChannel makes a
    // new one per playback, so GetLength and GetSampleCount return 0 until then.
    if (m_UseHardware && streams)
    {
        sound->release();
        m_Sound = nullptr;
    }
    // Must come after getFormat, because the size check and SetData rely on m_Channels and
    // m_BitsPerSample.
    RestoreScriptSamples();
    return true;
}

bool AudioClip::Reload()
{
    // A script-made clip has no file: its callbacks make it again.
    if (m_AudioData.empty() && !HasStreamReference() && !m_ScriptMade)
    {
        GetPersistentManager().RereadObjectFromFile(this);
        // When the reread leaves a sound in place, a second load would just release it and make it
        // again.
        if (m_Sound)
            return true;
    }
    return LoadSound();
}

void AudioClip::ReleaseSounds()
{
    // Has to run while m_Sound still exists, since the samples are copied out of it.
    KeepScriptSamples();
    // With instances in the list, m_Sound points at one of their sounds, so releasing it here as
    // well would release that sound twice.
    if (m_StreamInstances.empty())
    {
        if (m_Sound)
            m_Sound->release();
    }
    for (auto& [sound, channel] : m_StreamInstances)
    {
        if (channel)
            channel.stop();
        if (sound)
            sound->release();
    }
    m_StreamInstances.clear();
    m_Sound = nullptr;
}

Mixer::Channel AudioClip::CreateChannel()
{
    AudioManager* manager = GetAudioManagerPtr();
    Mixer::Channel channel;
    if (!manager || !manager->GetSystem())
        return channel;
    const bool streams = (GetSoundMode() & Mixer::kModeCreateStream) != 0;
    if (!streams)
        channel = m_Sound ? manager->PlaySound(m_Sound, true) : Mixer::Channel();
    else if (m_UseHardware)
    {
        // Each playback of a hardware-decoded stream makes its own sound.
        if (m_Sound)
            m_Sound->release();
        m_Sound = CreateSound();
        if (m_Sound)
            channel = manager->PlaySound(m_Sound, true);
    }
    else
    {
        for (auto& [sound, instanceChannel] : m_StreamInstances)
        {
            m_Sound = sound;
            bool busy = false;
            if (instanceChannel)
            {
                // A paused channel counts as busy too: channels are handed out paused, and without
                // this test a second call could take the instance before its first source has
                // started it.
                bool playing = false;
                bool paused = false;
                busy = (instanceChannel.isPlaying(&playing) == Mixer::kOK && playing) ||
                       (instanceChannel.getPaused(&paused) == Mixer::kOK && paused);
            }
            if (busy)
                continue;
            // A source may still hold the finished channel of this instance, so it is stopped
            // before the sound is given to a new playback.
            if (AudioSource* owner = AudioSource::GetSourceFromChannel(instanceChannel))
                owner->Stop();
            Mixer::Channel played;
            if (manager->KitSucceeded(manager->GetSystem()->playSound(Mixer::kChannelFree, sound, true, &played)))
            {
                instanceChannel = played;
                channel = played;
                break;
            }
        }
        // No idle instance was found, so the list grows: with two instances busy, a third playback
        // makes a third sound. Instances stay listed for reuse until ReleaseSounds.
        if (!channel)
        {
            Mixer::Sound* instance = CreateSound();
            if (!instance)
                return channel;
            m_Sound = instance;
            channel = manager->PlaySound(instance, true);
            if (channel)
                m_StreamInstances.emplace_back(instance, channel);
            else
                instance->release();
        }
    }
    // Set per channel because Set3D may have changed the flag after the sound was made.
    if (channel)
        channel.setMode(m_3D ? Mixer::kMode3D : Mixer::kMode2D);
    return channel;
}

float AudioClip::GetLength() const
{
    unsigned milliseconds = 0;
    if (!m_Sound || m_Sound->getLength(&milliseconds, Mixer::kTimeUnitMS) != Mixer::kOK)
        return 0.0f;
    return static_cast<float>(milliseconds) / 1000.0f;
}

// Counts frames, not single values: one second of 44100 Hz stereo gives 44100, and callers
// multiply by the channel count for the number of floats.
unsigned AudioClip::GetSampleCount() const
{
    unsigned frames = 0;
    if (!m_Sound || m_Sound->getLength(&frames, Mixer::kTimeUnitPCM) != Mixer::kOK)
        return 0;
    return frames;
}

int AudioClip::GetRuntimeMemorySize() const
{
    unsigned used = 0;
    if (m_Sound)
        m_Sound->getMemoryInfo(Mixer::kMemBitsAll, 0, &used);
    const int capacity = static_cast<int>(m_AudioData.capacity());
    switch (m_Stream)
    {
    case kAudioClipDecompressOnLoad: return static_cast<int>(used);
    case kAudioClipCompressedInMemory:
        // An Ogg clip plays as a stream over m_AudioData, so both the bytes and the kit's memory
        // count.
        if (m_Type == Mixer::kSoundTypeOggVorbis)
            return capacity + static_cast<int>(used);
        if (m_Type == Mixer::kSoundTypeGCADPCM || m_Type == Mixer::kSoundTypeXMA)
            return capacity;
        return static_cast<int>(used);
    case kAudioClipStreamFromFile:
    {
        AudioManager* manager = GetAudioManagerPtr();
        unsigned size = 0;
        if (manager && manager->GetSystem())
            manager->GetSystem()->getStreamBufferSize(&size, nullptr);
        return static_cast<int>(size);
    }
    // m_Stream is read from a file as a plain integer and may lie outside the enum.
    default: return 0;
    }
}
