#pragma once
// The component that plays AudioClips from its game object's position
// (class 82). It owns one main channel for its clip, the one-shot channels
// of PlayOneShot, and two channel groups of its own below the master group
// ("Dry Group", "Wet Group"). Every property it holds is pushed to all its
// channels; the distance gain comes from its rolloff (EvaluateRolloff, the
// kit's rolloff callback), and its 3D attributes, pan level and spread are
// refreshed each frame, or each fixed step when its game object or an
// ancestor has a Rigidbody (AudioSourceUpdate.cpp).
//
// A channel's user data names its owner: the source itself for the main
// channel, a one-shot record with the lowest address bit set for a one-shot.
// A source being destroyed stops its channels, so no channel outlives it
// with its address.
//
// Its filter chain: the effect units of the filters on its game object (the
// built-in filters' and the script filters', AudioFilter.h), in component
// order, on its wet group. A source without a clip plays its first script
// filter as its sound (a generator): what the script writes into silence of
// the output's channel count, with the source's volume, pan and 3D settings.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "math/Vector3.h"

class AudioClip;

enum AudioRolloffMode
{
    kRolloffLogarithmic = 0,
    kRolloffLinear = 1,
    kRolloffCustom = 2,
};

// A script's delay counts samples at 44100 Hz; the mixer counts frames at
// its output rate: delay × (rate ÷ 44100) in double precision, truncated.
uint64_t ScriptDelayToMixerFrames(uint64_t delay, int outputRate);

class AudioSource : public AudioBehaviour
{
    ORVEX_DECLARE_OBJECT(AudioSource, AudioBehaviour, 82)
public:
    struct OneShot
    {
        Mixer::Channel channel;
        AudioClip* clip = nullptr;
        float volumeScale = 0.0f;
        AudioSource* source = nullptr;
    };

    AudioSource(MemoryLabel label, ObjectCreationMode mode);
    ~AudioSource() override;
    // Re-attaches the filter chain whenever a component is added.
    static void InitializeClass();

    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;
    void ResetDefaults() override;
    // Mode 1 (a level's objects deactivated while it unloads) keeps playing.
    void Deactivate(int mode) override;
    void Update() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Playing ----------------------------------------------------------------------
    // The delay is in mixer frames. A source held by the game pause resumes
    // where it was; otherwise the clip starts again from its first frame at
    // the manager's next update.
    void Play(uint64_t delay = 0);
    void PlayOneShot(AudioClip& clip, float volumeScale = 1.0f);
    void Stop();
    // The main channel only; a scheduled channel counts as playing.
    bool IsPlaying();
    // Before the kit closes: stops and releases the groups.
    void Cleanup();
    void PauseForGame();
    void PauseOneShots();
    void ResumeOneShots();

    // Properties ----------------------------------------------------------------------
    AudioClip* GetAudioClip() const;
    // Another clip stops the source; the same one changes nothing.
    void SetAudioClip(AudioClip* clip);
    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    float GetPitch() const { return m_Pitch; }
    void SetPitch(float pitch);
    int GetPriority() const { return m_Priority; }
    void SetPriority(int priority);
    bool GetMute() const { return m_Mute; }
    void SetMute(bool mute);
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop);
    float GetPan() const { return m_Pan2D; }
    void SetPan(float pan);
    float GetDopplerLevel() const { return m_DopplerLevel; }
    void SetDopplerLevel(float level);
    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance);
    bool GetBypassEffects() const { return m_BypassEffects; }
    void SetBypassEffects(bool bypass);
    void SetConeInsideAngle(float angle);
    void SetConeOutsideAngle(float angle);
    void SetConeOutsideVolume(float volume);
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { m_PlayOnAwake = playOnAwake; }
    int GetRolloffMode() const { return m_RolloffMode; }
    void SetRolloffMode(int mode) { m_RolloffMode = mode; }
    AnimationCurve& GetRolloffCurve() { return m_RolloffCustomCurve; }
    AnimationCurve& GetPanLevelCurve() { return m_PanLevelCustomCurve; }
    AnimationCurve& GetSpreadCurve() { return m_SpreadCustomCurve; }

    // Filters ---------------------------------------------------------------------------
    // The units of the game object's filters in component order; with create,
    // script filters are made where missing. True when there is any.
    bool GatherFilterUnits(std::vector<Mixer::DSP*>& units, bool create);
    // Every unit but the one played as the sound, onto the wet group.
    void ApplyFilters();
    Mixer::DSP* GetFilterAsSound() const { return m_FilterAsSound; }

    // The 3D update (AudioSourceUpdate.cpp) -------------------------------------------------
    void UpdateChannels();
    bool UpdateChannel(Mixer::Channel channel);
    // The gain at the distance by the rolloff mode, in 0 … 1.
    static float EvaluateRolloff(AudioSource& source, float distance);
    // The owner named by a channel's user data, or null.
    static AudioSource* GetSourceFromChannel(Mixer::Channel channel);

    // For the audio manager ----------------------------------------------------------------
    Mixer::Channel GetMainChannel() const { return m_Channel; }
    const std::vector<OneShot*>& GetOneShots() const { return m_OneShots; }
    AudioSourceNode& GetPlayingNode() { return m_PlayingNode; }
    AudioSourceNode& GetScheduledNode() { return m_ScheduledNode; }
    void SetScheduledDelay(uint64_t delay) { m_ScheduledDelay = delay; }
    uint64_t GetScheduledDelay() const { return m_ScheduledDelay; }
    bool IsPausedFlagSet() const { return m_Paused; }
    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }

private:
    void ApplyCachedParameters();
    void AssignChannelGroups();
    void SetChannelGroup(Mixer::Channel channel);
    void ReleaseChannelGroups();
    // The call on the main channel and on every one-shot channel.
    template <class Apply>
    void ForEachChannel(Apply apply);
    void Apply3DDistances();
    void ApplyCone();
    // Without a clip: the first script filter's unit as the main channel.
    void PlayFilterAsSound();

    PPtr<AudioClip> m_AudioClip;
    bool m_PlayOnAwake = true;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    bool m_Loop = false;
    bool m_Mute = false;
    int m_Priority = 128;
    float m_DopplerLevel = 1.0f;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 500.0f;
    float m_Pan2D = 0.0f;
    int32_t m_RolloffMode = kRolloffLogarithmic;
    bool m_BypassEffects = false;
    AnimationCurve m_RolloffCustomCurve;
    AnimationCurve m_PanLevelCustomCurve;
    AnimationCurve m_SpreadCustomCurve;

    Mixer::Channel m_Channel;
    std::vector<OneShot*> m_OneShots;
    Mixer::ChannelGroup* m_DryGroup = nullptr;
    Mixer::ChannelGroup* m_WetGroup = nullptr;
    Mixer::DSP* m_FilterAsSound = nullptr;
    bool m_Destroying = false;
    float m_ConeInsideAngle = 360.0f;
    float m_ConeOutsideAngle = 360.0f;
    float m_ConeOutsideVolume = 1.0f;
    Vector3f m_LastPosition = Vector3f::zero;
    int m_VelocityUpdateMode = kVelocityUpdateUnknown;
    bool m_Paused = true;
    uint64_t m_ScheduledDelay = 0;
    AudioSourceNode m_PlayingNode;
    AudioSourceNode m_ScheduledNode;
};
