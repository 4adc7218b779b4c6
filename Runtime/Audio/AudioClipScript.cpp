// Script-made clips and sample data: the clip whose samples come from a
// script's reader, its two kit callbacks, and SetData and GetData over the
// kit's two-region lock.

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioConversion.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioScriptService.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
constexpr const char* kScriptClipSource = "Runtime/Audio/AudioClip";
// A sample is decoded in full into memory: no script may ask for more
// than any sample may hold.
constexpr uint64_t kMaxScriptSampleBytes = Mixer::kMaxSampleBytes;

void ClipError(const AudioClip& clip, const std::string& message, int line)
{
    LogMessageString(message, 0, kScriptClipSource, line, kLogModeError, clip.GetInstanceID());
}

void ClipWarning(const std::string& message, int line)
{
    LogMessageString(message, 0, kScriptClipSource, line, kLogModeWarning);
}

// Finds the clip through the user data that CreateScriptSound put in the sound's info. On null the
// callbacks return kOK and leave the kit's buffer alone.
AudioClip* ClipOfSound(Mixer::Sound* sound)
{
    void* user = nullptr;
    return sound && sound->getUserData(&user) == Mixer::kOK ? static_cast<AudioClip*>(user) : nullptr;
}
} // namespace

bool AudioClip::InitScriptClip(const std::string& name, int lengthFrames, int channels, int frequency, bool is3D,
                               bool stream)
{
    ResetDefaults();
    ReleaseSounds();
    // ReleaseSounds may just have kept the samples of an earlier script-made sample; left here,
    // they would be written into the new clip by RestoreScriptSamples whenever the sizes match.
    m_KeptSamples.clear();
    m_ScriptMade = false;
    SetName(name.c_str());
    // Negative values become 0 before the unsigned casts, and the 64-bit product cannot wrap: even
    // with both values at INT32_MAX it stays below 2^64. One second of 44100 Hz stereo is 44100 ×
    // 4 × 2 = 352800 bytes.
    const uint64_t bytes = static_cast<uint64_t>(std::max(lengthFrames, 0)) * sizeof(float) *
                           static_cast<uint64_t>(std::max(channels, 0));
    // The first check that fails supplies the message. A stream is not held in memory as a whole,
    // so its limit is what the kit's 32-bit byte length can express; a sample has the lower memory
    // limit.
    std::string refused;
    if (lengthFrames <= 0)
        refused = "its length must be at least one sample frame, not " + std::to_string(lengthFrames);
    else if (channels < 1 || channels > Mixer::kMaxSoundChannels)
        refused = "it must have 1 to " + std::to_string(Mixer::kMaxSoundChannels) + " channels, not " +
                  std::to_string(channels);
    else if (frequency < 1 || frequency > Mixer::kMaxSampleRate)
        refused = "its frequency must be 1 to " + std::to_string(Mixer::kMaxSampleRate) + " Hz, not " +
                  std::to_string(frequency);
    else if (bytes > (stream ? uint64_t{UINT32_MAX} : kMaxScriptSampleBytes))
        refused = "its " + std::to_string(lengthFrames) + " frames of " + std::to_string(channels) +
                  " channels are more than a clip can hold";
    if (!refused.empty())
    {
        ClipError(*this, "AudioClip.Create refused '" + name + "': " + refused, __LINE__);
        // m_ScriptMade stays false, so a later LoadSound does not try the refused values, and
        // IsReadyToPlay reports the failure.
        m_SoundFailed = true;
        return false;
    }
    // These fields must be set before LoadSound, since GetSoundMode and CreateScriptSound build
    // the sound from them.
    m_ScriptMade = true;
    m_ScriptLength = static_cast<unsigned>(lengthFrames);
    m_ScriptStream = stream;
    m_Channels = channels;
    m_Frequency = frequency;
    m_Format = Mixer::kSoundFormatPCMFloat;
    m_BitsPerSample = 32;
    m_3D = is3D;
    m_ScriptBlock.clear();
    m_ScriptBlockUsed = 0;
    // Bound before LoadSound because a sample's reader already runs while its sound is being made.
    GetService<AudioScriptService>().BindScriptClip(*this);
    // The result is not passed on: true from this method means the arguments were accepted, and
    // IsReadyToPlay tells whether a sound came of it.
    LoadSound();
    return true;
}

Mixer::Sound* AudioClip::CreateScriptSound()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (!manager)
        return nullptr;
    Mixer::CreateSoundExInfo info;
    // Length in bytes; InitScriptClip has already refused products that do not fit 32 bits.
    info.length = m_ScriptLength * static_cast<unsigned>(sizeof(float) * m_Channels);
    info.channelCount = m_Channels;
    info.defaultFrequency = m_Frequency;
    info.format = Mixer::kSoundFormatPCMFloat;
    info.pcmReadCallback = &ScriptPCMReadCallback;
    info.pcmSetPositionCallback = &ScriptPCMSetPositionCallback;
    info.userData = this;
    // Marks any leftover block as used up, so the first read of the new sound asks the script for
    // fresh samples.
    m_ScriptBlockUsed = m_ScriptBlock.size();
    return manager->CreateSound(GetName(), info, GetSoundMode(), false);
}

// The reader fills whole blocks of the same length; the kit takes them in
// whatever pieces it asks for. A block whose reader threw is silence.
Mixer::Result AudioClip::ScriptPCMReadCallback(Mixer::Sound* sound, void* data, unsigned length)
{
    AudioClip* clip = ClipOfSound(sound);
    if (!clip || !data)
        return Mixer::kOK;
    const size_t block = static_cast<size_t>(ScriptClipBlockFloats(clip->m_Channels));
    auto* out = static_cast<uint8_t*>(data);
    // The kit asks in bytes, the block counts floats. With blocks of 3000 floats of which 2500 are
    // used, a request for 8192 bytes wants 2048 floats: 500 come from the old block and 1548 from
    // the next, whose remaining 1452 wait for the next call.
    size_t wanted = length / sizeof(float);
    // The test on block prevents an endless loop: an empty block would never reduce the wanted
    // count.
    while (wanted > 0 && block > 0)
    {
        if (clip->m_ScriptBlockUsed >= clip->m_ScriptBlock.size())
        {
            clip->m_ScriptBlock.assign(block, 0.0f);
            // The block was zeroed before the call, but a reader that fails halfway may have
            // written part of it, so it is zeroed again.
            if (!GetService<AudioScriptService>().ReadClip(*clip, clip->m_ScriptBlock.data(), static_cast<int>(block)))
                std::fill(clip->m_ScriptBlock.begin(), clip->m_ScriptBlock.end(), 0.0f);
            clip->m_ScriptBlockUsed = 0;
        }
        const size_t taken = std::min(wanted, clip->m_ScriptBlock.size() - clip->m_ScriptBlockUsed);
        std::memcpy(out, clip->m_ScriptBlock.data() + clip->m_ScriptBlockUsed, taken * sizeof(float));
        out += taken * sizeof(float);
        clip->m_ScriptBlockUsed += taken;
        wanted -= taken;
    }
    return Mixer::kOK;
}

Mixer::Result AudioClip::ScriptPCMSetPositionCallback(Mixer::Sound* sound, int, unsigned position, Mixer::TimeUnit)
{
    AudioClip* clip = ClipOfSound(sound);
    if (!clip)
        return Mixer::kOK;
    // The rest of the block belongs to the old position; marking it used makes the next read call
    // the reader again.
    clip->m_ScriptBlockUsed = clip->m_ScriptBlock.size();
    // Clamped so that the cast to int cannot turn a large position negative.
    GetService<AudioScriptService>().SetClipPosition(*clip, static_cast<int>(std::min<unsigned>(position, INT32_MAX)));
    return Mixer::kOK;
}

void AudioClip::SetData(const float* samples, unsigned frames, int offset)
{
    if (GetSoundMode() & Mixer::kModeCreateStream)
    {
        ClipError(*this, "Cannot set data on streamed sample", __LINE__);
        return;
    }
    if (offset < 0)
    {
        ClipError(*this, "AudioClip.SetData: the offset must not be negative, not " + std::to_string(offset), __LINE__);
        return;
    }
    if (!m_Sound || !samples || m_Channels <= 0)
        return;
    const unsigned total = GetSampleCount();
    // Frames beyond the clip's length are dropped, not wrapped: 1200 frames for a clip of 1000
    // write 1000 and report 200 discarded. Wrapping comes from the offset alone.
    if (frames > total)
    {
        ClipWarning(std::string("Data too long to fit the audioclip: ") + GetName() + ". " +
                        std::to_string(frames - total) + " sample(s) discarded",
                    __LINE__);
        frames = total;
    }
    const unsigned sampleBytes = static_cast<unsigned>(m_BitsPerSample / 8);
    const unsigned frameBytes = static_cast<unsigned>(m_Channels) * sampleBytes;
    // Sizes of zero stop here, as the region lengths are divided by sampleBytes below.
    if (frames == 0 || sampleBytes == 0)
        return;
    void* first = nullptr;
    void* second = nullptr;
    unsigned firstLength = 0;
    unsigned secondLength = 0;
    // Worked out in 64 bits so that a large offset cannot wrap to a valid one: 1000000000 frames
    // of 8 bytes start at 8000000000, beyond UINT32_MAX, and become an error without calling the
    // kit.
    const uint64_t start = static_cast<uint64_t>(offset) * frameBytes;
    const Mixer::Result locked =
        start > UINT32_MAX ? Mixer::kErrInvalidParam
                           : m_Sound->lock(static_cast<unsigned>(start), frames * frameBytes, &first, &second,
                                           &firstLength, &secondLength, Mixer::Sound::kLockWrite);
    if (locked != Mixer::kOK)
    {
        ClipError(*this, Mixer::ErrorText(locked), __LINE__);
        return;
    }
    // For a clip of 1000 stereo float frames, 300 frames at offset 900 lock 800 bytes at the end
    // and 1600 at the start: 200 floats go to the first region and the following 400 to the
    // second.
    const size_t firstSamples = firstLength / sampleBytes;
    ConvertFromFloat(m_Format, samples, samples + firstSamples, static_cast<uint8_t*>(first));
    if (second)
        ConvertFromFloat(m_Format, samples + firstSamples, samples + firstSamples + secondLength / sampleBytes,
                         static_cast<uint8_t*>(second));
    // Each successful lock is paired with one unlock, given the same pointers and lengths that the
    // lock returned.
    m_Sound->unlock(first, second, firstLength, secondLength);
}

void AudioClip::GetData(float* samples, unsigned frames, int offset)
{
    if (GetSoundMode() & Mixer::kModeCreateStream)
    {
        ClipError(*this, "Cannot get data from streamed sample", __LINE__);
        return;
    }
    if (offset < 0)
    {
        ClipError(*this, "AudioClip.GetData: the offset must not be negative, not " + std::to_string(offset), __LINE__);
        return;
    }
    if (!m_Sound || !samples || m_Channels <= 0)
        return;
    const unsigned total = GetSampleCount();
    if (frames > total)
    {
        ClipWarning(std::string("Data longer than the AudioClip: ") + GetName() + ". " + std::to_string(total) +
                        " sample(s) copied",
                    __LINE__);
        frames = total;
    }
    const unsigned sampleBytes = static_cast<unsigned>(m_BitsPerSample / 8);
    const unsigned frameBytes = static_cast<unsigned>(m_Channels) * sampleBytes;
    if (frames == 0 || sampleBytes == 0)
        return;
    void* first = nullptr;
    void* second = nullptr;
    unsigned firstLength = 0;
    unsigned secondLength = 0;
    // The bytes that the caller's array can take once converted; the lock's result is measured
    // against this before anything is copied.
    const unsigned requested = frames * frameBytes;
    const uint64_t start = static_cast<uint64_t>(offset) * frameBytes;
    const Mixer::Result locked =
        start > UINT32_MAX ? Mixer::kErrInvalidParam
                           : m_Sound->lock(static_cast<unsigned>(start), requested, &first, &second, &firstLength,
                                           &secondLength, Mixer::Sound::kLockRead);
    if (locked != Mixer::kOK)
    {
        ClipError(*this, Mixer::ErrorText(locked), __LINE__);
        return;
    }
    // Two regions that together exceed the request would run past the caller's array, so nothing
    // is copied, but the unlock below still runs.
    if (second && firstLength + secondLength > requested)
        ClipWarning("Array can not hold the number of samples (" +
                        std::to_string(firstLength + secondLength - requested) + ")",
                    __LINE__);
    else
    {
        auto* firstBytes = static_cast<const uint8_t*>(first);
        ConvertToFloat(m_Format, firstBytes, firstBytes + firstLength, samples);
        if (second)
        {
            auto* secondBytes = static_cast<const uint8_t*>(second);
            // The destination advances in samples, not bytes: after 800 bytes of 16-bit data the
            // second region starts at float 400.
            ConvertToFloat(m_Format, secondBytes, secondBytes + secondLength, samples + firstLength / sampleBytes);
        }
    }
    m_Sound->unlock(first, second, firstLength, secondLength);
}

// Saves what SetData has written, which the reader would not give back when the sound is made
// again. Streams are skipped, as they hold no editable samples.
void AudioClip::KeepScriptSamples()
{
    if (!m_ScriptMade || m_ScriptStream || !m_Sound)
        return;
    const unsigned frames = GetSampleCount();
    m_KeptSamples.assign(static_cast<size_t>(frames) * m_Channels, 0.0f);
    GetData(m_KeptSamples.data(), frames, 0);
}

void AudioClip::RestoreScriptSamples()
{
    if (m_KeptSamples.empty())
        return;
    // The samples go back only into a sound of the same size; otherwise the new sound keeps what
    // its reader gave.
    if (m_Sound && m_KeptSamples.size() == static_cast<size_t>(GetSampleCount()) * m_Channels)
        SetData(m_KeptSamples.data(), GetSampleCount(), 0);
    m_KeptSamples.clear();
    // Clearing alone would keep the capacity, a full float copy of the sample, for the rest of the
    // clip's life.
    m_KeptSamples.shrink_to_fit();
}
