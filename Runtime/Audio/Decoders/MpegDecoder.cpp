// MPEG audio (layers I to III) through libmpg123, read through the byte
// source and decoded to floats. A stream must begin with a frame (after any
// ID3 tag) within the resync limit. When an encoder's info frame (Xing or
// Info) gives the stream's size in bytes, the bytes present must hold it, so
// a cut file is refused; a stream without one plays what it has.

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "Runtime/Audio/Decoders/PcmDecoder.h"

namespace Mixer
{
namespace
{
// Junk before the first frame that is still searched through.
constexpr long kResyncLimit = 8192;

// A short count or 0 is passed on as it is, and the library takes 0 as the end of the stream. A
// failed file read therefore looks like an end, never like a -1 error.
ssize_t MpegRead(void* cursor, void* buffer, size_t count)
{
    return static_cast<ssize_t>(static_cast<AudioByteCursor*>(cursor)->Read(buffer, count));
}

// Follows lseek's contract: the new absolute position on success, -1 when the cursor refuses the
// target.
off_t MpegSeek(void* cursor, off_t offset, int whence)
{
    auto* byteCursor = static_cast<AudioByteCursor*>(cursor);
    if (!byteCursor->Seek(offset, whence))
        return -1;
    return static_cast<off_t>(byteCursor->position);
}

// The stream size an info frame in the first frame declares; 0 without one.
uint64_t DeclaredStreamBytes(AudioByteSource& source)
{
    uint8_t head[10] = {};
    uint64_t offset = 0;
    if (source.ReadAt(0, head, 10) == 10 && std::memcmp(head, "ID3", 3) == 0)
    {
        // ID3 sizes carry 7 bits a byte, so the bytes 00 00 02 01 mean 2 × 128 + 1 = 257.
        const uint64_t tagSize = (uint64_t(head[6] & 0x7F) << 21) | (uint64_t(head[7] & 0x7F) << 14) |
                                 (uint64_t(head[8] & 0x7F) << 7) | uint64_t(head[9] & 0x7F);
        // The tag size leaves out the 10-byte header, and also the 10-byte footer that flag 0x10
        // announces.
        offset = 10 + tagSize + ((head[5] & 0x10) ? 10 : 0);
    }
    uint8_t frame[64] = {};
    // 64 bytes are enough: in the longest layout the tag starts at 36 and the byte count ends at
    // 52. With fewer bytes left, the stream counts as declaring nothing.
    if (source.ReadAt(offset, frame, sizeof(frame)) != sizeof(frame) || frame[0] != 0xFF || (frame[1] & 0xE0) != 0xE0)
        return 0;
    const bool mpeg1 = ((frame[1] >> 3) & 3) == 3;
    const bool mono = ((frame[3] >> 6) & 3) == 3;
    // The info tag follows the 4-byte frame header and the side information, whose length depends
    // on version and channels: offset 36 for MPEG-1 stereo, 21 for MPEG-1 mono or lower-rate
    // stereo, 13 for lower-rate mono.
    const size_t tag = 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
    if (std::memcmp(frame + tag, "Xing", 4) != 0 && std::memcmp(frame + tag, "Info", 4) != 0)
        return 0;
    const uint8_t* field = frame + tag + 4;
    const uint32_t flags = (uint32_t(field[0]) << 24) | (uint32_t(field[1]) << 16) | (uint32_t(field[2]) << 8) | field[3];
    field += 4;
    // Flag 1 means a 4-byte frame count stands before the byte count, so it has to be stepped
    // over.
    if (flags & 1)
        field += 4;
    if (!(flags & 2))
        return 0;
    return (uint64_t(field[0]) << 24) | (uint64_t(field[1]) << 16) | (uint64_t(field[2]) << 8) | field[3];
}

void InitializeLibrary()
{
    // Decoders may be opened on several threads at once; call_once makes the others wait until the
    // first has finished.
    static std::once_flag s_Once;
    std::call_once(s_Once, [] { mpg123_init(); });
}

// Open must succeed before Read or Seek is called. The library keeps the address of m_Cursor, so
// the object has to stay where it was when Open ran.
class MpegDecoder final : public AudioDecoder
{
public:
    explicit MpegDecoder(std::unique_ptr<AudioByteSource> source) : m_Source(std::move(source))
    {
        m_Cursor.source = m_Source.get();
    }
    ~MpegDecoder() override
    {
        // The handle is null if Open never got one. It is closed here, in the destructor's body,
        // while the cursor and source it reads through still exist.
        if (m_Handle)
        {
            mpg123_close(m_Handle);
            mpg123_delete(m_Handle);
        }
    }

    DecoderOpenResult Open()
    {
        InitializeLibrary();
        int error = MPG123_OK;
        m_Handle = mpg123_new(nullptr, &error);
        if (!m_Handle)
            return DecodeFailure(kDecodeUnsupported, "the MPEG decoder does not start");
        // Gapless decoding drops the encoder's delay and padding where the stream declares them,
        // so lengths and seek positions count real audio.
        mpg123_param(m_Handle, MPG123_FLAGS, MPG123_QUIET | MPG123_GAPLESS | MPG123_FORCE_FLOAT, 0.0);
        mpg123_param(m_Handle, MPG123_RESYNC_LIMIT, kResyncLimit, 0.0);
        // Clears the default outputs, then allows only 32-bit float in mono or stereo at the
        // library's rates. Read depends on this: it lets the library write straight into a float
        // buffer.
        mpg123_format_none(m_Handle);
        const long* rates = nullptr;
        size_t rateCount = 0;
        mpg123_rates(&rates, &rateCount);
        for (size_t i = 0; i < rateCount; ++i)
            mpg123_format(m_Handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
        if (mpg123_replace_reader_handle(m_Handle, &MpegRead, &MpegSeek, nullptr) != MPG123_OK ||
            mpg123_open_handle(m_Handle, &m_Cursor) != MPG123_OK)
            return DecodeFailure(kDecodeUnsupported, "the MPEG stream does not open");
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        // Asking for the format makes the library search for the first frame, so a source without
        // MPEG audio fails here.
        if (mpg123_getformat(m_Handle, &rate, &channels, &encoding) != MPG123_OK || rate < 1 || channels < 1)
            return DecodeFailure(kDecodeUnsupported, "no MPEG audio frame was found");
        // The scan walks the whole stream, which makes the length below exact instead of an
        // estimate, at the price of one full pass when opening.
        if (mpg123_scan(m_Handle) != MPG123_OK)
            return DecodeFailure(kDecodeCorrupt, "the MPEG stream does not read through");
        const off_t present = mpg123_length(m_Handle);
        if (present <= 0)
            return DecodeFailure(kDecodeCorrupt, "the MPEG stream holds no audio");
        m_Info.channels = channels;
        m_Info.frequency = static_cast<int>(rate);
        m_Info.format = kSoundFormatPCMFloat;
        m_Info.bitsPerSample = 32;
        m_Info.frames = present;
        m_Info.soundType = kSoundTypeMPEG;
        mpg123_seek(m_Handle, 0, SEEK_SET);
        DecoderOpenResult result;
        result.status = kDecodeOpened;
        return result;
    }

    // The library counts in bytes: 100 stereo frames are 800 bytes.
    int Read(float* out, int frames) override
    {
        const size_t frameBytes = sizeof(float) * static_cast<size_t>(m_Info.channels);
        size_t doneBytes = 0;
        const size_t wantedBytes = frameBytes * static_cast<size_t>(frames);
        auto* bytes = reinterpret_cast<unsigned char*>(out);
        // One call may deliver less than asked, hence the loop. Setting m_Fault ends it, and a
        // successful call that brings no bytes breaks out, so it cannot spin.
        while (doneBytes < wantedBytes && !IsBroken())
        {
            size_t got = 0;
            const int status = mpg123_read(m_Handle, bytes + doneBytes, wantedBytes - doneBytes, &got);
            // Counted before the status is looked at, so audio that arrives together with an end
            // or an error is kept.
            doneBytes += got;
            if (status == MPG123_DONE)
                break;
            // This status alone is no fault. Only a different rate or channel count is, since the
            // caller sized out by the layout that Open reported.
            if (status == MPG123_NEW_FORMAT)
            {
                long rate = 0;
                int channels = 0;
                int encoding = 0;
                mpg123_getformat(m_Handle, &rate, &channels, &encoding);
                if (rate != m_Info.frequency || channels != m_Info.channels)
                    m_Fault = "the MPEG stream changes its layout";
            }
            else if (status != MPG123_OK)
                m_Fault = "the MPEG stream is damaged";
            else if (got == 0)
                break;
        }
        const int done = static_cast<int>(doneBytes / frameBytes);
        for (size_t i = 0; i < static_cast<size_t>(done) * m_Info.channels; ++i)
        {
            if (!std::isfinite(out[i]))
                out[i] = 0.0f;
        }
        return done;
    }

    // The library answers with the position reached, or a negative error. A fault stays set across
    // a seek, and Read then returns 0.
    bool Seek(int64_t frame) override { return mpg123_seek(m_Handle, static_cast<off_t>(frame), SEEK_SET) >= 0; }

private:
    std::unique_ptr<AudioByteSource> m_Source;
    AudioByteCursor m_Cursor;
    mpg123_handle* m_Handle = nullptr;
};
} // namespace

DecoderOpenResult OpenMpegDecoder(std::unique_ptr<AudioByteSource> source)
{
    // A stream that declares no size gives 0 and passes. The check has to run before the source is
    // moved away.
    if (DeclaredStreamBytes(*source) > source->GetSize())
        return DecodeFailure(kDecodeCorrupt, "the MPEG stream is cut short");
    // Built on the heap before Open, so that handing the result over moves only the pointer and
    // the cursor's address stays valid.
    auto decoder = std::make_unique<MpegDecoder>(std::move(source));
    DecoderOpenResult result = decoder->Open();
    if (result.status == kDecodeOpened)
        result.decoder = std::move(decoder);
    return result;
}
} // namespace Mixer
