#pragma once
// The audio manager (global manager slot 3, stored in "mainData"): the
// project's audio settings and the owner of the audio kit's system.
//
// It creates, initialises, closes and re-initialises the kit, applies the
// settings (volume, rolloff scale, Doppler factor, speaker mode, DSP buffer
// size), keeps the lists of live audio components (playing, game-paused and
// scheduled sources, listeners) and drives them once per frame and once per
// fixed step. It is the factory of sounds and channels for clips and sources,
// starts scheduled sources on the mixer clock, and pauses and resumes them
// with the game.
//
// Kit failures are logged as an English message followed directly by the
// kit's error text. Main thread only; the kit's mixer thread runs beside it.

#include <cstdint>
#include <string>

#include "Runtime/Audio/AudioManagerInterface.h"
#include "Runtime/Audio/Mixer/System.h"
#include "Runtime/Utilities/LinkedList.h"
#include "math/Vector3.h"

class AudioSource;
class AudioListener;
namespace Orvex
{
class GameObject;
}

// A source's element in the manager's source lists.
struct AudioSourceNode : public LinkedListElement
{
    explicit AudioSourceNode(AudioSource* owner) : source(owner) {}
    AudioSource* source;
};
using AudioSourceList = LinkedList<AudioSourceNode>;

struct AudioListenerNode : public LinkedListElement
{
    explicit AudioListenerNode(AudioListener* owner) : listener(owner) {}
    AudioListener* listener;
};
using AudioListenerList = LinkedList<AudioListenerNode>;

enum VelocityUpdateMode
{
    kVelocityUpdateUnknown = 0,
    kVelocityUpdateFixed = 1,
    kVelocityUpdateDynamic = 2,
};

class AudioManager : public AudioManagerInterface
{
    ORVEX_DECLARE_OBJECT(AudioManager, GlobalGameManager, 11)
public:
    static constexpr int kChannelCount = 100;
    static constexpr unsigned kStreamBufferSize = 64000;

    AudioManager(MemoryLabel label, ObjectCreationMode mode);
    ~AudioManager() override;

    // After the settings are loaded or changed: starts the kit the first
    // time, reloads it when the speaker mode changed, applies volume and 3D.
    void OnAfterLoad(int mode) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The player loop -----------------------------------------------------------
    void Update() override;
    void FixedUpdate() override;
    void SetPause(bool pause) override;

    // The lists ---------------------------------------------------------------------
    void AddAudioSource(AudioSource& source);
    // Unlinks both of the source's elements.
    void RemoveAudioSource(AudioSource& source);
    // The source waits for the next Update, when its main channel starts
    // `delay` mixer frames after the clock read then.
    void ScheduleSourceStart(AudioSource& source, uint64_t delay);
    void AddAudioListener(AudioListener& listener);
    void RemoveAudioListener(AudioListener& listener);
    AudioListener* GetFirstListener();
    template <class Visit>
    void ForEachListener(Visit visit)
    {
        for (AudioListenerNode& node : m_Listeners)
            visit(*node.listener);
    }

    // The kit -------------------------------------------------------------------------
    // Nothing is stored without a kit system.
    void SetVolume(float volume);
    float GetVolume() const { return m_ActiveVolume; }
    void SetListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& up,
                               const Vector3f& forward);
    // A sound of the clip's data; a stream suggested as MPEG is tried with the
    // audio-queue decoder first, and any format error once more as MPEG.
    // Null with the kit's error text kept.
    Mixer::Sound* CreateSound(const char* nameOrData, Mixer::CreateSoundExInfo info, uint32_t mode,
                              bool useHardware);
    Mixer::Channel PlaySound(Mixer::Sound* sound, bool paused);
    // Closes and initialises the kit again and rebuilds every clip and source.
    void ReloadAudioSystem();

    // 1 when the game object or an ancestor has a Rigidbody, else 2.
    static int GetVelocityUpdateMode(Orvex::GameObject& gameObject);

    Mixer::System* GetSystem() const { return m_System; }
    Mixer::ChannelGroup* GetMasterGroup() const { return m_MasterGroup; }
    const std::string& GetLastErrorText() const { return m_LastErrorText; }
    // The kit's error text of the result; kept as the last one when it is a failure.
    bool KitSucceeded(Mixer::Result result);

    // Settings.
    float GetRolloffScale() const { return m_RolloffScale; }
    void SetRolloffScale(float scale) { m_RolloffScale = scale; }
    float GetDopplerFactor() const { return m_DopplerFactor; }
    void SetDopplerFactor(float factor) { m_DopplerFactor = factor; }
    float GetStoredVolume() const { return m_Volume; }
    void SetStoredVolume(float volume) { m_Volume = volume; }
    int GetDefaultSpeakerMode() const { return m_DefaultSpeakerMode; }
    void SetDefaultSpeakerMode(int mode) { m_DefaultSpeakerMode = mode; }
    int GetDSPBufferSize() const { return m_DSPBufferSize; }
    void SetDSPBufferSize(int size) { m_DSPBufferSize = size; }
    int GetInitializedSpeakerMode() const { return m_InitializedSpeakerMode; }
    int GetDriverSpeakerMode() const { return m_DriverSpeakerMode; }

private:
    bool InitAudioSystem();
    bool InitOutput();
    void CloseAudioSystem();
    // Closes and deletes the kit system.
    void ReleaseAudioSystem();
    void ProcessScheduledStarts();
    // Logs the message followed by the kit's text; false on failure.
    bool CheckKit(Mixer::Result result, const char* message, int line, int mode);

    float m_Volume = 1.0f;
    float m_RolloffScale = 1.0f;
    float m_SpeedOfSound = 347.0f;
    float m_DopplerFactor = 1.0f;
    int32_t m_DefaultSpeakerMode = Mixer::kSpeakerModeStereo;
    int m_DSPBufferSize = 0;

    float m_ActiveVolume = 1.0f;
    AudioSourceList m_PlayingSources;
    AudioSourceList m_PausedSources;
    AudioSourceList m_ScheduledSources;
    AudioListenerList m_Listeners;
    Mixer::System* m_System = nullptr;
    Mixer::ChannelGroup* m_MasterGroup = nullptr;
    Mixer::ChannelGroup* m_EffectsGroup = nullptr;
    int m_InitializedSpeakerMode = Mixer::kSpeakerModeStereo;
    int m_DriverSpeakerMode = Mixer::kSpeakerModeStereo;
    std::string m_LastErrorText;
};

AudioManager& GetAudioManager();
// Null while slot 3 holds no audio manager.
AudioManager* GetAudioManagerPtr();
