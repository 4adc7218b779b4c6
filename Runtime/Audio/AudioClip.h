#pragma once
// The sound asset (class 83): the encoded bytes of one sound as imported, or
// where to find them in a resource file, turned into one kit sound when the
// clip loads. It hands out paused kit channels to the sources that play it:
// a software stream grows one sound instance per concurrent playback and
// reuses instances whose channel has finished.
//
// The stored bytes and the resource file range are hostile: the range must
// lie inside the file and the decoders check every header against the bytes
// present. A clip whose sound cannot be made logs one error naming it.
//
// A script-made clip (AudioClip.Create) has no bytes: its float samples come
// from the script's reader, all at creation for a sample or while it plays
// for a stream, and SetData and GetData copy samples into and out of any
// clip that is not streamed (AudioClipScript.cpp).
//
// Main thread, except the threaded after-load hook, which the loading thread
// runs (the kit is safe from any thread), and a script clip's reader
// callbacks, which run where the kit reads.

#include <string>
#include <utility>
#include <vector>

#include "Runtime/Audio/Mixer/System.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/Utilities/dynamic_array.h"

class AudioSource;

// How the clip's bytes become a sound ("m_Stream").
enum AudioClipLoadType
{
    kAudioClipDecompressOnLoad = 0,
    kAudioClipCompressedInMemory = 1,
    kAudioClipStreamFromFile = 2,
};

class AudioClip : public NamedObject
{
    ORVEX_DECLARE_OBJECT(AudioClip, NamedObject, 83)
public:
    AudioClip(MemoryLabel label, ObjectCreationMode mode);
    ~AudioClip() override;

    // Mode flag 2 (a load whose threaded hook made the sound): nothing.
    void OnAfterLoad(int mode) override;
    void OnAfterLoadThreaded(int mode) override;
    int GetRuntimeMemorySize() const override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool LoadSound();
    // After a kit reset: the bytes are read again from the clip's file when
    // they were released, then the sound is made.
    bool Reload();
    void ReleaseSounds();
    uint32_t GetSoundMode() const;
    // A paused channel of the clip's sound (a stream instance for software streams).
    Mixer::Channel CreateChannel();

    float GetLength() const;
    unsigned GetSampleCount() const;
    int GetFrequency() const { return m_Frequency; }
    int GetChannelCount() const { return m_Channels; }
    int GetBitsPerSample() const { return m_BitsPerSample; }
    // False when the clip's sound could not be made.
    bool IsReadyToPlay() const { return !m_SoundFailed; }
    bool Is3D() const { return m_3D; }
    Mixer::Sound* GetSound() const { return m_Sound; }
    int GetStreamInstanceCount() const { return static_cast<int>(m_StreamInstances.size()); }

    // The stored fields, for clips made in code (the bundle writer, tests).
    void SetAudioData(const uint8_t* bytes, size_t size);
    const dynamic_array<uint8_t>& GetAudioData() const { return m_AudioData; }
    void SetFormat(int type, int format)
    {
        m_Type = type;
        m_Format = format;
    }
    int GetType() const { return m_Type; }
    int GetFormat() const { return m_Format; }
    void Set3D(bool is3D) { m_3D = is3D; }
    void SetUseHardware(bool useHardware) { m_UseHardware = useHardware; }
    void SetLoadType(int loadType) { m_Stream = loadType; }
    int GetLoadType() const { return m_Stream; }
    // Bytes [offset, offset + size) of a resource file; an empty path clears it.
    void SetStreamReference(const std::string& path, int offset, int size);
    bool HasStreamReference() const { return !m_StreamPath.empty(); }

    // Script-made clips (AudioClipScript.cpp) -------------------------------------------
    // Lengths, channel counts and frequencies out of range are refused with an
    // error (false, the clip keeps no sound).
    bool InitScriptClip(const std::string& name, int lengthFrames, int channels, int frequency, bool is3D,
                        bool stream);
    bool IsScriptMade() const { return m_ScriptMade; }
    // frames × channels floats at the frame offset; a range past the clip's
    // end goes on at its start. Streamed clips refuse.
    void SetData(const float* samples, unsigned frames, int offset);
    void GetData(float* samples, unsigned frames, int offset);
    // The script host's record of the clip's managed object and callbacks.
    struct ScriptBinding
    {
        void* object = nullptr;
        uint32_t handle = 0;
        void* readerMethod = nullptr;
        void* positionMethod = nullptr;
    };
    ScriptBinding& GetScriptBinding() { return m_ScriptBinding; }

private:
    Mixer::Sound* CreateSound();
    Mixer::Sound* CreateScriptSound();
    void KeepScriptSamples();
    void RestoreScriptSamples();
    static Mixer::Result ScriptPCMReadCallback(Mixer::Sound* sound, void* data, unsigned length);
    static Mixer::Result ScriptPCMSetPositionCallback(Mixer::Sound* sound, int subsound, unsigned position,
                                                      Mixer::TimeUnit unit);

    int32_t m_Format = Mixer::kSoundFormatNone;
    int32_t m_Type = Mixer::kSoundTypeUnknown;
    bool m_3D = true;
    bool m_UseHardware = false;
    int m_Stream = kAudioClipDecompressOnLoad;
    dynamic_array<uint8_t> m_AudioData;

    int m_Frequency = 0;
    int m_Channels = 0;
    int m_BitsPerSample = 0;
    int m_StreamOffset = 0;
    int m_StreamSize = 0;
    std::string m_StreamPath;
    Mixer::Sound* m_Sound = nullptr;
    std::vector<std::pair<Mixer::Sound*, Mixer::Channel>> m_StreamInstances;
    bool m_SoundFailed = false;

    bool m_ScriptMade = false;
    bool m_ScriptStream = true;
    unsigned m_ScriptLength = 0;
    ScriptBinding m_ScriptBinding;
    // The reader's last block and how much of it the kit has taken.
    std::vector<float> m_ScriptBlock;
    size_t m_ScriptBlockUsed = 0;
    // A sample's frames across a kit reset.
    std::vector<float> m_KeptSamples;
};
