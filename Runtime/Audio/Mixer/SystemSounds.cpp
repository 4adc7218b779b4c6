// Sounds: where their bytes come from, their decoding at creation (samples)
// or while playing (streams and compressed samples), and their queries.

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "Runtime/Audio/Decoders/PcmDecoder.h"
#include "Runtime/Audio/Mixer/System.h"
#include "Runtime/Utilities/FileUtilities.h"

namespace Mixer
{
namespace
{
// The most frames asked of a decoder in one Read, both when a stream fills and when a sample is
// loaded whole.
constexpr int kDecodeChunkFrames = 4096;

// A user sound: its samples come from the read callback in its own format.
class CallbackDecoder final : public AudioDecoder
{
public:
    // The result of PcmEncodingOf is not looked at, because MakeSound turns away a user sound
    // whose format has no encoding before a decoder is opened.
    CallbackDecoder(Sound* sound, SoundPCMReadCallback read, SoundPCMSetPositionCallback setPosition,
                    const RawPCMLayout& layout, int64_t frames)
        : m_Sound(sound)
        , m_ReadCallback(read)
        , m_SetPositionCallback(setPosition)
    {
        PcmEncodingOf(layout.format, m_Encoding);
        m_Info.channels = layout.channels;
        m_Info.frequency = layout.frequency;
        m_Info.format = layout.format;
        m_Info.bitsPerSample = BitsPerSample(layout.format);
        m_Info.frames = frames;
    }

    // The sound ends by its declared length alone: with 100 frames left, a request for 4096 gives
    // 100 and the next gives 0. The callback's own result is not used. The bytes are zeroed before
    // each call, so whatever it leaves unwritten is converted from zeros.
    int Read(float* out, int frames) override
    {
        const int count = static_cast<int>(std::min<int64_t>(frames, m_Info.frames - m_Frame));
        if (count <= 0)
            return 0;
        const size_t samples = static_cast<size_t>(count) * m_Info.channels;
        m_Bytes.assign(samples * m_Encoding.bytesPerSample, 0);
        m_ReadCallback(m_Sound, m_Bytes.data(), static_cast<unsigned>(m_Bytes.size()));
        ConvertPcmToFloat(m_Bytes.data(), samples, m_Encoding, out);
        m_Frame += count;
        return count;
    }

    // The frame just past the last is a valid target, after which Read gives 0. The position
    // callback is optional; without one only the decoder's own count moves.
    bool Seek(int64_t frame) override
    {
        if (frame < 0 || frame > m_Info.frames)
            return false;
        if (m_SetPositionCallback)
            m_SetPositionCallback(m_Sound, 0, static_cast<unsigned>(frame), kTimeUnitPCM);
        m_Frame = frame;
        return true;
    }

private:
    // Not owned: the sound is only handed back to the callbacks as their argument, so it has to
    // outlive this decoder.
    Sound* m_Sound;
    SoundPCMReadCallback m_ReadCallback;
    SoundPCMSetPositionCallback m_SetPositionCallback;
    PcmEncoding m_Encoding;
    int64_t m_Frame = 0;
    std::vector<uint8_t> m_Bytes;
};

// Meant for statuses other than kDecodeOpened: whatever is not "unsupported" comes out as a bad
// file.
Result ResultOf(DecodeStatus status)
{
    return status == kDecodeUnsupported ? kErrFormat : kErrFileBad;
}
} // namespace

// VoiceStream ------------------------------------------------------------------------------

void VoiceStream::Fill(int64_t frames, bool loop)
{
    // Frames are counted from the start of the buffer, not of the sound, and Discard shifts that
    // start. An endFrame of -1 means the end has not been met. On return buffered is at least the
    // frames asked for, with silence standing in after the end.
    if (buffered >= frames)
        return;
    buffer.resize(static_cast<size_t>(frames) * channels);
    bool rewound = false;
    while (buffered < frames)
    {
        // Once the end is known the rest is filled with silence and counted as buffered, so the
        // kernel always has its frames; endFrame still marks where the real sound stopped.
        if (endFrame >= 0)
        {
            std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(buffered * channels), buffer.end(), 0.0f);
            buffered = frames;
            return;
        }
        const int wanted = static_cast<int>(std::min<int64_t>(frames - buffered, kDecodeChunkFrames));
        const int got = decoder->Read(buffer.data() + buffered * channels, wanted);
        buffered += got;
        // Any decoded frame shows the sound isn't empty, so the next end may rewind again. A short
        // loop can go round several times within one fill.
        if (got > 0)
            rewound = false;
        if (got == wanted)
            continue;
        // Asked before looping, so damaged data ends the stream instead of sending it back to the
        // start. A short read without a fault counts as the end of the sound.
        if (decoder->IsBroken())
        {
            fault = decoder->GetFault();
            endFrame = buffered;
        }
        // At the end of the sound: again from its start when it loops, unless
        // a pass from the start gave nothing (an empty sound would spin).
        else if (loop && !rewound && decoder->Seek(0))
            rewound = true;
        else
            endFrame = buffered;
    }
}

// The end mark moves with the buffer and stops at 0, since padded silence beyond the end can be
// discarded too: an end at 5 with 8 frames dropped becomes 0, which still reads as "ended",
// whereas a negative value would mean "not met".
void VoiceStream::Discard(int64_t frames)
{
    frames = std::min(frames, buffered);
    if (frames <= 0)
        return;
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(frames * channels));
    buffered -= frames;
    if (endFrame >= 0)
        endFrame = std::max<int64_t>(0, endFrame - frames);
}

// The buffer keeps its storage; with buffered at 0 the next Fill decodes over the old frames. The
// result is that of the seek, and the counts are reset even when it fails.
bool VoiceStream::Rewind()
{
    buffered = 0;
    endFrame = -1;
    fault.clear();
    return decoder->Seek(0);
}

// Sound ------------------------------------------------------------------------------------

Sound::~Sound() = default;

// Each call gives a new decoder over the same data. The callback comes first, then memory, then
// the file. A user sound passes m_Length on as its frame count, so MakeSound has to set that
// beforehand.
std::unique_ptr<AudioDecoder> Sound::OpenDecoder(Result& result, std::string& error)
{
    if (m_ReadCallback)
    {
        result = kOK;
        return std::make_unique<CallbackDecoder>(this, m_ReadCallback, m_SetPositionCallback, m_RawLayout, m_Length);
    }
    std::unique_ptr<AudioByteSource> source;
    if (m_Memory)
        source = AudioByteSource::FromMemory(m_Memory, m_MemorySize);
    else
        source = AudioByteSource::FromFileRange(m_Path, m_FileOffset, m_FileSize, m_StreamBufferSize, error);
    // No byte source means nothing could be opened; a source whose data can't be decoded is
    // reported below through the decoder's status instead.
    if (!source)
    {
        result = kErrFileNotFound;
        return nullptr;
    }
    DecoderOpenResult opened = OpenAudioDecoder(m_Type, std::move(source), m_RawLayout);
    result = opened.status == kDecodeOpened ? kOK : ResultOf(opened.status);
    error = opened.error;
    return std::move(opened.decoder);
}

// The caller's pointer is set to null before anything can fail and receives the sound only once it
// is complete. The mutex is held through MakeSound, so decoding a whole sample here keeps other
// holders of it waiting.
Result System::createSound(const char* nameOrData, uint32_t mode, CreateSoundExInfo* exinfo, Sound** sound)
{
    if (!sound)
        return kErrInvalidParam;
    *sound = nullptr;
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (!IsInitialized())
        return kErrUninitialized;
    auto* created = new (std::nothrow) Sound(this);
    if (!created)
        return kErrMemory;
    // Both handlers leave this value in place, so running out of memory is reported as kErrMemory.
    Result made = kErrMemory;
    // A decoder or a buffer that runs out of memory fails the one sound,
    // never the thread that loads it.
    try
    {
        made = MakeSound(nameOrData, mode, exinfo, *created);
    }
    catch (const std::bad_alloc&)
    {
        m_LastErrorDetail = "there is not enough memory for the sound";
    }
    catch (const std::length_error&)
    {
        m_LastErrorDetail = "the sound is larger than memory can hold";
    }
    if (made != kOK)
    {
        // The sound is not in m_Sounds yet, so deleting it is all the undoing needed.
        delete created;
        return made;
    }
    m_Sounds.insert(created);
    *sound = created;
    return kOK;
}

// Fills the sound in three steps: where its bytes come from, what the decoder says of them, then
// how they are kept. A failure may leave it half filled, and createSound then deletes it.
Result System::MakeSound(const char* nameOrData, uint32_t mode, CreateSoundExInfo* exinfo, Sound& sound)
{
    const bool stream = (mode & kModeCreateStream) != 0;
    const bool compressed = !stream && (mode & kModeCreateCompressedSample) != 0;
    sound.m_Mode = mode;
    sound.m_StreamBufferSize = m_StreamBufferSize;
    if (exinfo)
    {
        sound.m_UserData = exinfo->userData;
        sound.m_Type = exinfo->suggestedSoundType;
        sound.m_RawLayout = {exinfo->format, exinfo->channelCount, exinfo->defaultFrequency};
    }
    // Cleared first, so a failure that sets no detail doesn't show the one from an earlier sound.
    m_LastErrorDetail.clear();
    if (mode & kModeOpenUser)
    {
        PcmEncoding encoding;
        // The order matters: exinfo is tested before it is read, and PcmEncodingOf fills the
        // encoding that CheckPcmLayout and the division below use.
        if (!exinfo || !exinfo->pcmReadCallback || !PcmEncodingOf(exinfo->format, encoding) ||
            !CheckPcmLayout(exinfo->channelCount, exinfo->defaultFrequency, encoding).empty())
            return kErrInvalidParam;
        sound.m_ReadCallback = exinfo->pcmReadCallback;
        sound.m_SetPositionCallback = exinfo->pcmSetPositionCallback;
        // The length is given in bytes and kept in frames: 176400 bytes of 16-bit stereo, 4 bytes
        // a frame, are 44100 frames.
        sound.m_Length = exinfo->length / (static_cast<unsigned>(encoding.bytesPerSample) * exinfo->channelCount);
        sound.m_Type = kSoundTypeUnknown;
    }
    else if (mode & kModeOpenMemory)
    {
        if (!nameOrData || !exinfo || exinfo->length == 0)
            return kErrInvalidParam;
        const auto* bytes = reinterpret_cast<const uint8_t*>(nameOrData);
        // A compressed sample keeps its encoded bytes and takes its own copy of them. The other
        // kinds point at the caller's block, which must stay valid for as long as a decoder reads
        // from it.
        if (compressed)
        {
            sound.m_Encoded.assign(bytes, bytes + exinfo->length);
            bytes = sound.m_Encoded.data();
        }
        sound.m_Memory = bytes;
        sound.m_MemorySize = exinfo->length;
    }
    else
    {
        if (!nameOrData || !*nameOrData)
            return kErrInvalidParam;
        sound.m_Path = nameOrData;
        sound.m_FileOffset = exinfo ? exinfo->fileOffset : 0;
        const int64_t fileLength = GetFileLength(sound.m_Path);
        // A given length wins; otherwise it is the rest of the file. A file of 1000 bytes with
        // offset 200 gives 800, and an offset past the end gives 0 rather than a huge unsigned
        // number.
        sound.m_FileSize = exinfo && exinfo->length ? exinfo->length
                                                    : static_cast<uint64_t>(std::max<int64_t>(0, fileLength - static_cast<int64_t>(sound.m_FileOffset)));
    }

    Result opened = kOK;
    std::unique_ptr<AudioDecoder> decoder = sound.OpenDecoder(opened, m_LastErrorDetail);
    if (!decoder)
        return opened;
    const AudioStreamInfo& info = decoder->GetInfo();
    // The type suggested by the caller stands only where the decoder doesn't name one.
    if (info.soundType != kSoundTypeUnknown)
        sound.m_Type = info.soundType;
    sound.m_Format = info.format;
    sound.m_Channels = info.channels;
    sound.m_Bits = info.bitsPerSample;
    sound.m_Frequency = static_cast<float>(info.frequency);
    // May be negative when the decoder can't tell the length; getLength then answers 0.
    sound.m_Length = info.frames;

    if (stream)
    {
        sound.m_Kind = Sound::kStream;
        sound.m_Stream = std::make_unique<VoiceStream>();
        sound.m_Stream->decoder = std::move(decoder);
        // info refers into the decoder object, and moving the unique_ptr moves only its ownership,
        // so the reference is still good here.
        sound.m_Stream->channels = info.channels;
        return kOK;
    }
    if (compressed)
    {
        // The decoder has served to check the data and read its format; it is dropped on return
        // and no samples are kept.
        sound.m_Kind = Sound::kCompressedSample;
        return kOK;
    }
    // A sample: every frame now. Fewer frames than the header promised, or
    // damage on the way, fail the sound; so does a sound too long to hold.
    sound.m_Kind = Sound::kSample;
    std::vector<float>& samples = sound.m_Samples;
    const int channels = info.channels;
    // The byte limit in frames, at one float per channel. It is checked against the declared
    // length before any memory is taken, and again while decoding, for sounds whose length is
    // unknown or understated.
    const int64_t mostFrames = static_cast<int64_t>(kMaxSampleBytes / (sizeof(float) * channels));
    auto tooLong = [&](int64_t frames) {
        m_LastErrorDetail = "its " + std::to_string(frames) + " frames of " + std::to_string(channels) +
                            " channels are more than a sample may hold in memory; stream it instead";
        return kErrMemory;
    };
    if (info.frames > mostFrames)
        return tooLong(info.frames);
    if (info.frames >= 0)
        samples.reserve(static_cast<size_t>(info.frames) * channels);
    int64_t decoded = 0;
    // A short read ends the loop: 10000 frames come as 4096, 4096 and 1808. The vector is grown by
    // a whole chunk before each read and cut back to what arrived afterwards.
    for (;;)
    {
        if (decoded > mostFrames)
            return tooLong(decoded);
        samples.resize(static_cast<size_t>(decoded + kDecodeChunkFrames) * channels);
        const int got = decoder->Read(samples.data() + decoded * channels, kDecodeChunkFrames);
        decoded += got;
        if (got < kDecodeChunkFrames)
            break;
    }
    samples.resize(static_cast<size_t>(decoded) * channels);
    if (decoder->IsBroken() || (info.frames >= 0 && decoded < info.frames))
    {
        m_LastErrorDetail = decoder->IsBroken() ? decoder->GetFault() : "the sound's data ends early";
        return kErrFileBad;
    }
    // The count that was really decoded replaces the declared one, which may have been unknown or
    // too small. The silent frame added next is not part of it.
    sound.m_Length = decoded;
    // One frame of silence past the end, so reading ahead by one never leaves the data.
    samples.resize(samples.size() + channels, 0.0f);
    return kOK;
}

// Voices hold a plain pointer to their sound and the mix follows it, so each one playing this
// sound is stopped before it goes. The caller holds the mutex.
void System::ForgetSound(Sound* sound)
{
    for (uint32_t i = 0; i < m_Voices.size(); ++i)
    {
        if (m_Voices[i].inUse && m_Voices[i].sound == sound)
            StopVoice(i);
    }
    m_Sounds.erase(sound);
}

Result Sound::release()
{
    // The mutex belongs to the system, so the guard can still unlock it after the sound is
    // deleted. No member may be touched after the delete.
    std::lock_guard<std::recursive_mutex> lock(m_System->m_Mutex);
    m_System->ForgetSound(this);
    delete this;
    return kOK;
}

// Any of the pointers may be null; that value is then skipped.
Result Sound::getFormat(int* type, int* format, int* channels, int* bits)
{
    if (type)
        *type = m_Type;
    if (format)
        *format = m_Format;
    if (channels)
        *channels = m_Channels;
    if (bits)
        *bits = m_Bits;
    return kOK;
}

Result Sound::getDefaults(float* frequency, float* volume, float* pan, int* priority)
{
    if (frequency)
        *frequency = m_Frequency;
    if (volume)
        *volume = 1.0f;
    if (pan)
        *pan = 0.0f;
    if (priority)
        *priority = m_Priority;
    return kOK;
}

Result Sound::getMode(uint32_t* mode)
{
    if (!mode)
        return kErrInvalidParam;
    *mode = m_Mode;
    return kOK;
}

// Only the loop and the 2D/3D flags can change; other bits are ignored. Each pair is exclusive, so
// setting one clears the other. If both of a pair are passed the later test wins: normal looping
// over off, 2D over 3D.
Result Sound::setMode(uint32_t mode)
{
    std::lock_guard<std::recursive_mutex> lock(m_System->m_Mutex);
    if (mode & kModeLoopOff)
        m_Mode = (m_Mode & ~kModeLoopNormal) | kModeLoopOff;
    if (mode & kModeLoopNormal)
        m_Mode = (m_Mode & ~kModeLoopOff) | kModeLoopNormal;
    if (mode & kMode3D)
        m_Mode = (m_Mode & ~kMode2D) | kMode3D;
    if (mode & kMode2D)
        m_Mode = (m_Mode & ~kMode3D) | kMode2D;
    return kOK;
}

Result Sound::getLength(unsigned* length, TimeUnit unit)
{
    if (!length)
        return kErrInvalidParam;
    // An unknown, negative length is reported as 0 in every unit.
    const int64_t frames = std::max<int64_t>(0, m_Length);
    switch (unit)
    {
    case kTimeUnitPCM: *length = static_cast<unsigned>(frames); break;
    // 22050 frames at 44100 Hz are 500 ms; fractions are cut off. A frequency of 0 gives 0 instead
    // of a division by zero.
    case kTimeUnitMS:
        *length = m_Frequency > 0.0f ? static_cast<unsigned>(static_cast<double>(frames) * 1000.0 / m_Frequency) : 0u;
        break;
    case kTimeUnitPCMBytes: *length = static_cast<unsigned>(frames * m_Channels * (m_Bits / 8)); break;
    default: return kErrInvalidParam;
    }
    return kOK;
}

Result Sound::getMemoryInfo(uint32_t, uint32_t, unsigned* used)
{
    if (!used)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->m_Mutex);
    // Capacities, not sizes, since that is the memory really held. A stream adds its decoded
    // frames and, when it reads from a file, the read buffer.
    size_t bytes = m_Samples.capacity() * sizeof(float) + m_Encoded.capacity();
    if (m_Stream)
        bytes += m_Stream->buffer.capacity() * sizeof(float) + (m_Path.empty() ? 0 : m_StreamBufferSize);
    *used = static_cast<unsigned>(bytes);
    return kOK;
}

Result Sound::getUserData(void** userData)
{
    if (!userData)
        return kErrInvalidParam;
    *userData = m_UserData;
    return kOK;
}

Result Sound::setUserData(void* userData)
{
    m_UserData = userData;
    return kOK;
}

Result Sound::getSystemObject(System** system)
{
    if (!system)
        return kErrInvalidParam;
    *system = m_System;
    return kOK;
}
} // namespace Mixer

namespace Mixer
{
// The kit keeps a sample's frames as floats: a lock hands out the range
// converted to the sound's own format, and unlock converts it back.
Result Sound::lock(unsigned offset, unsigned length, void** first, void** second, unsigned* firstLength,
                   unsigned* secondLength, LockAccess access)
{
    if (!first || !second || !firstLength || !secondLength)
        return kErrInvalidParam;
    *first = *second = nullptr;
    *firstLength = *secondLength = 0;
    std::lock_guard<std::recursive_mutex> lock(m_System->m_Mutex);
    // Only a fully decoded sample has frames to hand out, and one lock is allowed at a time
    // because there is a single m_LockBytes.
    if (m_Kind != kSample || m_Locked)
        return kErrBadCommand;
    PcmEncoding encoding;
    if (!PcmEncodingOf(m_Format, encoding))
        return kErrFormat;
    const uint64_t sampleBytes = static_cast<uint64_t>(encoding.bytesPerSample);
    // The range is measured in bytes of the sound's own format and leaves out the silent frame
    // kept past the end.
    const uint64_t total = static_cast<uint64_t>(std::max<int64_t>(0, m_Length)) * m_Channels * sampleBytes;
    // Offsets and lengths must fall on whole samples, though not on whole frames. A length equal
    // to the total is allowed from any offset, as the range wraps.
    if (offset % sampleBytes || length % sampleBytes || offset >= total || length > total)
        return kErrInvalidParam;
    // With a total of 1000, an offset of 800 and a length of 400, the first part is 200 bytes and
    // the second is 200 from the start of the sound.
    const uint64_t head = std::min<uint64_t>(length, total - offset);
    // Integers of up to 24 bits come back from floats as the same bytes, so
    // the bytes a write left are what converting its frames would give (not
    // so for 32-bit integers, which floats round, nor for floats, whose
    // non-finite values are kept as 0).
    const bool holdsRange = m_LockBytesHoldSamples && offset == m_LockOffset && length == m_LockBytes.size() &&
                            !encoding.isFloat && encoding.bytesPerSample <= 3;
    // Once handed out, the bytes may be changed by the caller, so they no longer count as matching
    // the samples until an unlock has written the whole range back.
    m_LockBytesHoldSamples = false;
    // When holdsRange is true the length is the present size, so this keeps the bytes that are to
    // be reused.
    m_LockBytes.resize(length);
    const size_t offsetSamples = offset / sampleBytes;
    // A write-only lock skips the conversion, so its bytes are not to be read as the sound's
    // present contents.
    if (access != kLockWrite && !holdsRange)
    {
        ConvertFloatToPcm(m_Samples.data() + offsetSamples, head / sampleBytes, encoding, m_LockBytes.data());
        ConvertFloatToPcm(m_Samples.data(), (length - head) / sampleBytes, encoding, m_LockBytes.data() + head);
    }
    m_LockAccess = access;
    m_LockOffset = offset;
    m_Locked = true;
    *first = m_LockBytes.data();
    *firstLength = static_cast<unsigned>(head);
    if (head < length)
    {
        *second = m_LockBytes.data() + head;
        *secondLength = static_cast<unsigned>(length - head);
    }
    return kOK;
}

// The lock is given up before the arguments are checked, so a refused unlock also ends it, with
// nothing written and the pointers no longer usable.
Result Sound::unlock(void* first, void* second, unsigned firstLength, unsigned secondLength)
{
    std::lock_guard<std::recursive_mutex> lock(m_System->m_Mutex);
    if (!m_Locked)
        return kErrBadCommand;
    m_Locked = false;
    // The parts must be those lock gave: the first at the start of m_LockBytes, the second
    // straight after firstLength bytes. The lengths may be smaller than what was locked; the sum
    // is taken as size_t so that it isn't cut to 32 bits where size_t is wider.
    if (first != m_LockBytes.data() || firstLength + static_cast<size_t>(secondLength) > m_LockBytes.size() ||
        (second && second != m_LockBytes.data() + firstLength))
        return kErrInvalidParam;
    // After a read lock the caller's changes to the bytes are dropped and the samples stay as they
    // were.
    if (m_LockAccess == kLockRead)
        return kOK;
    PcmEncoding encoding;
    PcmEncodingOf(m_Format, encoding);
    const size_t sampleBytes = static_cast<size_t>(encoding.bytesPerSample);
    // The first part goes back to the locked offset, the second to the start of the sound,
    // mirroring the wrap in lock. The mutex keeps the mix from reading the samples halfway
    // through.
    ConvertPcmToFloat(m_LockBytes.data(), firstLength / sampleBytes, encoding,
                      m_Samples.data() + m_LockOffset / sampleBytes);
    if (second)
        ConvertPcmToFloat(m_LockBytes.data() + firstLength, secondLength / sampleBytes, encoding, m_Samples.data());
    // Only a write of the whole range in whole samples leaves bytes and samples in step. After a
    // shorter one, the next lock of this range converts from the samples again.
    m_LockBytesHoldSamples = firstLength + static_cast<size_t>(secondLength) == m_LockBytes.size() &&
                             firstLength % sampleBytes == 0 && secondLength % sampleBytes == 0;
    return kOK;
}
} // namespace Mixer
