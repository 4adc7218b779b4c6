// Ogg Vorbis through libvorbisfile, read through the byte source from start
// to end, as a stream: the library then reports every gap in the pages it
// meets instead of silently searching past damage. Before the library sees
// the stream, its last page is checked: a stream whose final page is
// incomplete or not marked as the end was cut short and is refused. That
// page's position also gives the sound's length, against which a stream
// that lost frames on the way is caught at its end. The position is the
// file's claim, so it is checked first: it may not go back from the page
// before it, and no stream of this many bytes holds more frames than half
// the codec's longest block per byte, a packet taking one byte at least (a
// few kilobytes that claim 2^40 frames would otherwise size a sample of
// terabytes).

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Audio/Decoders/PcmDecoder.h"

namespace Mixer
{
namespace
{
constexpr size_t kOggPageHeader = 27;
constexpr size_t kOggMaxPage = kOggPageHeader + 255 + 255 * 255;

int64_t GranuleOf(const uint8_t* page)
{
    uint64_t granule = 0;
    for (int i = 7; i >= 0; --i)
        granule = (granule << 8) | page[6 + i];
    return static_cast<int64_t>(granule);
}

// The start of the page in [0, end) of the bytes that ends exactly at end,
// or -1 when none does.
int64_t FindPageEndingAt(const std::vector<uint8_t>& bytes, size_t end)
{
    for (size_t at = end >= kOggPageHeader ? end - kOggPageHeader + 1 : 0; at-- > 0;)
    {
        if (std::memcmp(bytes.data() + at, "OggS", 4) != 0)
            continue;
        const uint8_t* page = bytes.data() + at;
        const size_t segments = page[26];
        if (at + kOggPageHeader + segments > end)
            continue;
        size_t length = kOggPageHeader + segments;
        for (size_t s = 0; s < segments; ++s)
            length += page[kOggPageHeader + s];
        if (at + length == end)
            return static_cast<int64_t>(at);
    }
    return -1;
}

struct OggTail
{
    // The last page's granule position: the stream's length in frames.
    int64_t lastGranule = -1;
    // The page before it, -1 when it is not in reach or has no position.
    int64_t previousGranule = -1;
};

// True when a page that ends exactly at the end of the source, flagged as
// the last of its stream, closes the data.
bool OggEndsCleanly(AudioByteSource& source, OggTail& tail)
{
    const uint64_t size = source.GetSize();
    const size_t tailSize = static_cast<size_t>(std::min<uint64_t>(size, 2 * kOggMaxPage));
    std::vector<uint8_t> bytes(tailSize);
    if (source.ReadAt(size - tailSize, bytes.data(), tailSize) != tailSize)
        return false;
    const int64_t last = FindPageEndingAt(bytes, tailSize);
    if (last < 0 || (bytes[static_cast<size_t>(last) + 5] & 0x04) == 0)
        return false;
    tail.lastGranule = GranuleOf(bytes.data() + last);
    const int64_t previous = FindPageEndingAt(bytes, static_cast<size_t>(last));
    if (previous >= 0)
        tail.previousGranule = GranuleOf(bytes.data() + previous);
    return true;
}

size_t VorbisRead(void* buffer, size_t size, size_t count, void* cursor)
{
    if (size == 0)
        return 0;
    return static_cast<AudioByteCursor*>(cursor)->Read(buffer, size * count) / size;
}

// No seek callback: the library reads the stream in order.
const ov_callbacks kCallbacks = {&VorbisRead, nullptr, nullptr, nullptr};

class VorbisDecoder final : public AudioDecoder
{
public:
    explicit VorbisDecoder(std::unique_ptr<AudioByteSource> source) : m_Source(std::move(source))
    {
        m_Cursor.source = m_Source.get();
    }
    ~VorbisDecoder() override { Close(); }

    DecoderOpenResult Open(const OggTail& tail)
    {
        if (!OpenFromStart())
            return DecodeFailure(kDecodeCorrupt, "the Ogg Vorbis stream's headers do not read");
        const vorbis_info* info = ov_info(&m_File, -1);
        if (!info || info->channels < 1 || info->channels > kMaxSoundChannels || info->rate < 1 ||
            info->rate > kMaxSampleRate)
            return DecodeFailure(kDecodeCorrupt, "the Ogg Vorbis stream's layout is not one we play");
        const int64_t declaredFrames = tail.lastGranule;
        if (declaredFrames >= 0 && tail.previousGranule >= 0 && declaredFrames < tail.previousGranule)
            return DecodeFailure(kDecodeCorrupt, "the Ogg Vorbis stream's last page claims " +
                                                     std::to_string(declaredFrames) +
                                                     " frames, fewer than the page before it (" +
                                                     std::to_string(tail.previousGranule) + ")");
        // Each packet takes a lacing byte at least and gives at most half a
        // long block of frames.
        const int64_t longBlock = std::max<int64_t>(vorbis_info_blocksize(const_cast<vorbis_info*>(info), 1), 0);
        const uint64_t bytes = m_Source->GetSize();
        const uint64_t mostFrames = bytes * static_cast<uint64_t>(longBlock / 2);
        if (declaredFrames >= 0 && static_cast<uint64_t>(declaredFrames) > mostFrames)
            return DecodeFailure(kDecodeCorrupt, "the Ogg Vorbis stream's last page claims " +
                                                     std::to_string(declaredFrames) + " frames, more than its " +
                                                     std::to_string(bytes) + " bytes can hold");
        m_Info.channels = info->channels;
        m_Info.frequency = static_cast<int>(info->rate);
        m_Info.format = kSoundFormatPCMFloat;
        m_Info.bitsPerSample = 32;
        m_Info.soundType = kSoundTypeOggVorbis;
        m_Info.frames = declaredFrames >= 0 ? declaredFrames : -1;
        DecoderOpenResult result;
        result.status = kDecodeOpened;
        return result;
    }

    int Read(float* out, int frames) override
    {
        int done = 0;
        while (done < frames && !IsBroken())
        {
            float** planes = nullptr;
            int link = 0;
            const long got = ov_read_float(&m_File, &planes, frames - done, &link);
            if (got == 0)
            {
                // The library steps over pages it cannot read; frames
                // missing at the end show that it did.
                if (m_Info.frames >= 0 && m_Frame < m_Info.frames)
                    m_Fault = "the Ogg Vorbis stream is damaged: frames are missing";
                break;
            }
            if (got < 0)
            {
                m_Fault = "the Ogg Vorbis stream is damaged";
                break;
            }
            const vorbis_info* info = ov_info(&m_File, link);
            if (!info || info->channels != m_Info.channels)
            {
                m_Fault = "the Ogg Vorbis stream changes its channel count";
                break;
            }
            float* frame = out + static_cast<size_t>(done) * m_Info.channels;
            for (long i = 0; i < got; ++i)
            {
                for (int c = 0; c < m_Info.channels; ++c)
                {
                    const float value = planes[c][i];
                    *frame++ = std::isfinite(value) ? value : 0.0f;
                }
            }
            done += static_cast<int>(got);
            m_Frame += got;
        }
        return done;
    }

    // From the start again, decoding up to the frame.
    bool Seek(int64_t frame) override
    {
        if (frame < 0 || (m_Info.frames >= 0 && frame > m_Info.frames) || !OpenFromStart())
            return false;
        m_Fault.clear();
        std::vector<float> skipped(4096 * static_cast<size_t>(m_Info.channels));
        while (m_Frame < frame)
        {
            const int step = static_cast<int>(std::min<int64_t>(4096, frame - m_Frame));
            if (Read(skipped.data(), step) < step)
                return false;
        }
        return true;
    }

private:
    bool OpenFromStart()
    {
        Close();
        m_Cursor.position = 0;
        m_Frame = 0;
        m_Open = ov_open_callbacks(&m_Cursor, &m_File, nullptr, 0, kCallbacks) == 0;
        return m_Open;
    }

    void Close()
    {
        if (m_Open)
            ov_clear(&m_File);
        m_Open = false;
    }

    std::unique_ptr<AudioByteSource> m_Source;
    AudioByteCursor m_Cursor;
    OggVorbis_File m_File;
    bool m_Open = false;
    // The next frame Read gives.
    int64_t m_Frame = 0;
};
} // namespace

DecoderOpenResult OpenVorbisDecoder(std::unique_ptr<AudioByteSource> source)
{
    uint8_t magic[4];
    if (source->ReadAt(0, magic, 4) != 4 || std::memcmp(magic, "OggS", 4) != 0)
        return DecodeFailure(kDecodeUnsupported, "not an Ogg stream");
    OggTail tail;
    if (!OggEndsCleanly(*source, tail))
        return DecodeFailure(kDecodeCorrupt, "the Ogg Vorbis stream is cut short");
    auto decoder = std::make_unique<VorbisDecoder>(std::move(source));
    DecoderOpenResult result = decoder->Open(tail);
    if (result.status == kDecodeOpened)
        result.decoder = std::move(decoder);
    return result;
}
} // namespace Mixer
