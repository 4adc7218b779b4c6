#pragma once
// A sound of the kit, in one of four forms:
// - a sample: decoded in full at creation into float frames that any number
//   of voices play at once;
// - a compressed sample: the kit keeps its own copy of the encoded bytes and
//   every voice decodes them for itself;
// - a stream: decoded while it plays, from memory the caller keeps alive or
//   from a file range; one voice at a time plays it, and a new playback
//   takes it over from the old one (which ends);
// - a user sound: its samples come from a read callback, all at creation
//   (a sample) or while it plays (a stream).

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Audio/Decoders/AudioDecoder.h"
#include "Runtime/Audio/Mixer/Channel.h"
#include "Runtime/Audio/Mixer/MixerTypes.h"

namespace Mixer
{
struct VoiceStream;

class Sound
{
public:
    // Stops the voices playing the sound and deletes it.
    Result release();
    Result getFormat(int* type, int* format, int* channels, int* bits);
    Result getDefaults(float* frequency, float* volume, float* pan, int* priority);
    Result getMode(uint32_t* mode);
    // Only the loop and 2D/3D bits change; voices started later take them.
    Result setMode(uint32_t mode);
    // In frames (PCM), milliseconds or bytes of decoded PCM; 0 for a stream
    // whose length is unknown.
    Result getLength(unsigned* length, TimeUnit unit);
    // Bytes the kit holds for the sound.
    Result getMemoryInfo(uint32_t memoryBits, uint32_t eventBits, unsigned* used);
    Result getUserData(void** userData);
    Result setUserData(void* userData);
    Result getSystemObject(System** system);
    // A sample's bytes in its own format, from offset for length bytes: the
    // first region up to the sound's end and, when the range runs past it, a
    // second from its start. Offset and length are whole samples, the offset
    // inside the sound, the length at most the sound's. unlock writes the
    // regions back; until then the sound stays locked (a second lock fails).
    // A lock only read is not written back; one only written is not filled.
    enum LockAccess
    {
        kLockReadWrite,
        kLockRead,
        kLockWrite,
    };
    Result lock(unsigned offset, unsigned length, void** first, void** second, unsigned* firstLength,
                unsigned* secondLength, LockAccess access = kLockReadWrite);
    Result unlock(void* first, void* second, unsigned firstLength, unsigned secondLength);

private:
    friend class System;
    friend class Channel;
    friend struct VoiceStream;

    enum Kind
    {
        kSample,
        kCompressedSample,
        kStream,
    };

    explicit Sound(System* system) : m_System(system) {}
    ~Sound();

    // A decoder over the sound's data from its start; null with a result
    // when it does not open.
    std::unique_ptr<AudioDecoder> OpenDecoder(Result& result, std::string& error);

    System* m_System;
    Kind m_Kind = kSample;
    uint32_t m_Mode = 0;
    int m_Type = kSoundTypeUnknown;
    int m_Format = kSoundFormatNone;
    int m_Channels = 0;
    int m_Bits = 0;
    float m_Frequency = 0.0f;
    int m_Priority = 128;
    // Frames; -1 when a stream cannot tell.
    int64_t m_Length = 0;
    void* m_UserData = nullptr;

    // A sample's frames, interleaved.
    std::vector<float> m_Samples;
    // Where the encoded bytes are: the kit's own copy (compressed sample),
    // the caller's memory, or a file range (streams).
    std::vector<uint8_t> m_Encoded;
    const uint8_t* m_Memory = nullptr;
    size_t m_MemorySize = 0;
    std::string m_Path;
    uint64_t m_FileOffset = 0;
    uint64_t m_FileSize = 0;
    size_t m_StreamBufferSize = 0;
    RawPCMLayout m_RawLayout;
    SoundPCMReadCallback m_ReadCallback = nullptr;
    SoundPCMSetPositionCallback m_SetPositionCallback = nullptr;

    // A stream's one decoding state, and the voice that plays it.
    std::unique_ptr<VoiceStream> m_Stream;
    Channel m_StreamChannel;
    // Voices playing the sound (the mixer may end them).
    int m_VoiceCount = 0;
    // A locked range: its bytes in the sound's format, and where they go.
    std::vector<uint8_t> m_LockBytes;
    unsigned m_LockOffset = 0;
    // Set by the unlock of a write over the whole range locked: the lock
    // bytes then hold that range in the sound's format, so that a read lock
    // of the same range (a script's GetData after its SetData) hands them out
    // without converting the frames again. Any other lock clears it.
    bool m_LockBytesHoldSamples = false;
    bool m_Locked = false;
    LockAccess m_LockAccess = kLockReadWrite;
};
} // namespace Mixer
