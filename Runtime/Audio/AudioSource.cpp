// The audio source's playing, properties, channel groups and life cycle.
// The per-frame 3D update and the distance rolloff are in
// AudioSourceUpdate.cpp.

#include "Runtime/Audio/AudioSource.h"

#include <algorithm>
#include <cstdint>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioScriptService.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(AudioSource)

namespace
{
constexpr const char* kSourceFile = "Runtime/Audio/AudioSource";

// Both slopes are zero, so the curve is flat at each key made here.
Keyframe MakeKey(float time, float value)
{
    Keyframe key;
    key.time = time;
    key.value = value;
    key.inSlope = 0.0f;
    key.outSlope = 0.0f;
    return key;
}

// Replaces all keys. The keys are changed behind the curve's back, so its cache has to be dropped
// afterwards.
void SetKeys(AnimationCurve& curve, std::initializer_list<Keyframe> keys)
{
    curve.GetKeys().assign(keys.begin(), keys.end());
    curve.InvalidateCache();
}

// A curve of exactly one key keeps its value in 0 … 1.
void ClampSingleKey(AnimationCurve& curve)
{
    if (curve.GetKeyCount() != 1)
        return;
    curve.GetKeys()[0].value = std::clamp(curve.GetKeys()[0].value, 0.0f, 1.0f);
    curve.InvalidateCache();
}

// Marks the pointer as a one-shot record by setting its lowest bit, which alignment leaves at
// zero: 0x1000 becomes 0x1001. Play stores the plain source address instead, so a reader of the
// user data must test this bit and clear it before using the pointer.
void* OneShotUserData(AudioSource::OneShot* record)
{
    return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(record) | 1u);
}
} // namespace

// Kit failures the source reports: the kit's text, and it goes on.
#define ORVEX_AUDIO_SOURCE_CHECK(call)                                                                        \
    do                                                                                                        \
    {                                                                                                         \
        const Mixer::Result kitResult = (call);                                                               \
        if (kitResult != Mixer::kOK)                                                                          \
            LogMessage(Mixer::ErrorText(kitResult), 0, kSourceFile, __LINE__, kLogModeError, GetInstanceID()); \
    } while (false)

AudioSource::AudioSource(MemoryLabel label, ObjectCreationMode mode)
    : AudioBehaviour(label, mode)
    , m_PlayingNode(this)
    , m_ScheduledNode(this)
{
    // The rolloff curve stays empty here and gets its two default keys in CheckConsistency.
    SetKeys(m_PanLevelCustomCurve, {MakeKey(0.0f, 1.0f)});
    SetKeys(m_SpreadCustomCurve, {MakeKey(0.0f, 0.0f)});
    // No channel exists yet, so this only passes the defaults through the clamping setters.
    ApplyCachedParameters();
}

// A destroyed source's channels stop with it, so none of them keeps its
// address as user data for the rolloff callback or a clip's stream search.
AudioSource::~AudioSource()
{
    // The game object's other components may be going with it.
    m_Destroying = true;
    if (GetAudioManagerPtr())
    {
        // Stop comes before the groups are released, so channels and filter units are let go while
        // their groups still exist. With m_Destroying set it skips the walk over the game object's
        // components.
        Stop();
        ReleaseChannelGroups();
    }
    // Stop has already emptied the list when there is a manager. Without one the records are only
    // freed, with no calls to the kit.
    for (OneShot* record : m_OneShots)
        delete record;
    m_OneShots.clear();
    m_PlayingNode.Unlink();
    m_ScheduledNode.Unlink();
}

uint64_t ScriptDelayToMixerFrames(uint64_t delay, int outputRate)
{
    // The delay counts samples at 44100 Hz and is rescaled to the output rate with the fraction
    // cut off: 100 at 48000 Hz is 108.84, so 108. A rate of zero or less leaves the delay as it
    // is.
    if (delay == 0 || outputRate <= 0)
        return delay;
    return static_cast<uint64_t>(static_cast<double>(delay) * (outputRate / 44100.0));
}

void AudioSource::InitializeClass()
{
    // When a component is added to the object, the filter chain is rebuilt so that a new filter
    // joins a source already playing. The receiver goes through Object because a void pointer must
    // be cast back to the type it was made from.
    RegisterMessageCallback(
        kClassID, kOnDidAddComponent,
        [](void* receiver, int, MessageData&) { static_cast<AudioSource*>(static_cast<Object*>(receiver))->ApplyFilters(); },
        kMessageParameterNone);
}

template <class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    // The cone angles and cone volume are not transferred, so they are runtime values only. The
    // names, some with a prefix and some without, identify the stored fields and must stay as they
    // are. Each run of bools is followed by an alignment before the next wider value.
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_AudioClip, "m_audioClip");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", 0x800);
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Align();
    transfer.TransferWithTypeString(m_Priority, "Priority", "int");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan2D, "Pan2D");
    transfer.Transfer(m_RolloffMode, "rolloffMode");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Align();
    transfer.Transfer(m_RolloffCustomCurve, "rolloffCustomCurve");
    transfer.Transfer(m_PanLevelCustomCurve, "panLevelCustomCurve");
    transfer.Transfer(m_SpreadCustomCurve, "spreadCustomCurve");
}

void AudioSource::CheckConsistency()
{
    Super::CheckConsistency();
    m_Volume = std::clamp(m_Volume, 0.0f, 1.0f);
    m_Priority = std::clamp(m_Priority, 0, 255);
    m_Pitch = std::clamp(m_Pitch, -3.0f, 3.0f);
    m_DopplerLevel = std::clamp(m_DopplerLevel, 0.0f, 5.0f);
    m_MinDistance = std::max(m_MinDistance, 0.0f);
    // Written as a negated comparison so that a maximum that is not a number is replaced too. With
    // a minimum of 10 and a maximum of 5, the maximum becomes a hair over 10.
    if (!(m_MaxDistance >= m_MinDistance + 0.000001f))
        m_MaxDistance = m_MinDistance + 0.000001f;
    // An empty curve gets its default before the single keys are clamped: rolloff falls from 1 to
    // 0, pan level is a constant 1 and spread a constant 0.
    if (m_RolloffCustomCurve.GetKeyCount() == 0)
        SetKeys(m_RolloffCustomCurve, {MakeKey(0.0f, 1.0f), MakeKey(1.0f, 0.0f)});
    if (m_PanLevelCustomCurve.GetKeyCount() == 0)
        SetKeys(m_PanLevelCustomCurve, {MakeKey(0.0f, 1.0f)});
    if (m_SpreadCustomCurve.GetKeyCount() == 0)
        SetKeys(m_SpreadCustomCurve, {MakeKey(0.0f, 0.0f)});
    ClampSingleKey(m_RolloffCustomCurve);
    ClampSingleKey(m_PanLevelCustomCurve);
    ClampSingleKey(m_SpreadCustomCurve);
}

void AudioSource::ResetDefaults()
{
    Super::ResetDefaults();
    m_PlayOnAwake = true;
    m_Volume = 1.0f;
    m_Pitch = 1.0f;
    m_Loop = false;
    m_Mute = false;
    m_Priority = 128;
    m_DopplerLevel = 1.0f;
    m_MinDistance = 1.0f;
    m_MaxDistance = 500.0f;
    m_Pan2D = 0.0f;
    m_RolloffMode = kRolloffLogarithmic;
    m_BypassEffects = false;
    m_ConeInsideAngle = 360.0f;
    m_ConeOutsideAngle = 360.0f;
    m_ConeOutsideVolume = 1.0f;
    // Emptied on purpose: CheckConsistency below fills each empty curve with its default keys, so
    // those defaults are written in one place.
    SetKeys(m_RolloffCustomCurve, {});
    SetKeys(m_PanLevelCustomCurve, {});
    SetKeys(m_SpreadCustomCurve, {});
    CheckConsistency();
}

void AudioSource::OnAfterLoad(int mode)
{
    const bool active = IsActive();
    // The groups come first, since ApplyCachedParameters puts the channels into them through
    // SetBypassEffects and would find no target otherwise.
    if (active)
        AssignChannelGroups();
    ApplyCachedParameters();
    // The position is taken only from an active object and only for these load modes; in other
    // cases the earlier one stays.
    if (active && (mode & (kAfterLoadFromDisk | kAfterLoadCreatedInCode | kAfterLoadActivated)))
        m_LastPosition = GetGameObject().GetComponent<Transform>().GetPosition();
    Super::OnAfterLoad(mode);
}

void AudioSource::Deactivate(int mode)
{
    // Returns before the base class is called, so on this path the source keeps its channel
    // groups.
    if (mode == kLevelLoadDeactivate)
        return;
    Super::Deactivate(mode);
    ReleaseChannelGroups();
}

void AudioSource::AddToManager()
{
    // IsPlaying keeps a running sound from being started over. A source held by the game pause
    // counts as not playing, and Play then resumes it.
    if (m_PlayOnAwake && IsInPlayMode() && !IsPlaying() && IsActive() && GetEnabled())
        Play(0);
}

void AudioSource::RemoveFromManager()
{
    Stop();
}

void AudioSource::Cleanup()
{
    // The order matters: Stop detaches the filter units, then the built-in filters release theirs,
    // and the groups that held them go last.
    Stop();
    if (Orvex::GameObject* gameObject = m_Destroying ? nullptr : GetGameObjectPtr())
    {
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            Component& component = gameObject->GetComponentAtIndex(i);
            if (component.IsDerivedFrom(AudioFilter::kClassID))
                static_cast<AudioFilter&>(component).ReleaseDSP();
        }
    }
    ReleaseChannelGroups();
}

AudioClip* AudioSource::GetAudioClip() const
{
    Object* object = m_AudioClip.Get();
    // The reference may resolve to nothing or to an object of another class; both give null, so
    // the cast is made only after the class test.
    return object && object->IsDerivedFrom(AudioClip::kClassID) ? static_cast<AudioClip*>(object) : nullptr;
}

// Playing ------------------------------------------------------------------------------------

void AudioSource::Play(uint64_t delay)
{
    // Starts the main sound in a fixed order: get groups, make a channel, set it up fully, then
    // hand it to the manager to start after the delay. An earlier main sound is either resumed or
    // stopped and replaced.
    AudioManager* manager = GetAudioManagerPtr();
    if (!manager)
        return;
    if (!GetEnabled() || !IsActive())
        LogMessage("Can not play a disabled audio source", 0, kSourceFile, __LINE__, kLogModeWarning, GetInstanceID());
    AssignChannelGroups();
    AudioClip* clip = GetAudioClip();
    // A clip that is not ready ends the call before anything playing is touched. Having no clip is
    // not an error: the object's script filter may be the sound.
    if (clip && !clip->IsReadyToPlay())
        return;
    if (m_Channel)
    {
        bool paused = false;
        // A channel that cannot report its state is treated like a running one: it is stopped and
        // a new one made.
        if (m_Channel.getPaused(&paused) == Mixer::kOK && paused)
        {
            // Held by the game pause: go on from where it stopped.
            ApplyCachedParameters();
            m_Channel.setPaused(false);
            manager->AddAudioSource(*this);
            return;
        }
        // This also ends the source's one-shots, since Stop clears them all.
        Stop();
    }
    if (clip)
        m_Channel = clip->CreateChannel();
    else
        PlayFilterAsSound();
    if (!m_Channel)
        return;
    // After PlayFilterAsSound, because ApplyFilters must know which unit is the sound itself and
    // leave it out of the effect chain.
    ApplyFilters();
    m_Channel.setUserData(this);
    SetChannelGroup(m_Channel);
    ApplyCachedParameters();
    UpdateChannel(m_Channel);
    m_Channel.setPosition(0, Mixer::kTimeUnitPCM);
    // The start is left to the manager, which gets the delay. With m_Paused false, IsPlaying
    // answers true from here on, even while the channel still waits.
    manager->ScheduleSourceStart(*this, delay);
    m_Paused = false;
}

void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (!manager)
        return;
    if (!GetEnabled() || !IsActive())
        LogMessage("Can not play a disabled audio source", 0, kSourceFile, __LINE__, kLogModeWarning, GetInstanceID());
    AssignChannelGroups();
    // The record is allocated on its own because its address becomes the channel's user data and
    // must not move when the list grows. One-shots get a channel each and leave the main sound
    // alone, so several can overlap.
    auto* record = new OneShot();
    record->channel = clip.CreateChannel();
    ApplyFilters();
    record->channel.setUserData(OneShotUserData(record));
    record->clip = &clip;
    record->volumeScale = volumeScale;
    record->source = this;
    if (!record->channel)
    {
        delete record;
        return;
    }
    const Vector3f position = GetGameObject().GetComponent<Transform>().GetPosition();
    const Mixer::Vector kitPosition{position.x, position.y, position.z};
    record->channel.set3DAttributes(&kitPosition, nullptr);
    // Listed before the parameters are applied, since ForEachChannel reaches only listed records.
    // That pass also puts the channel into its group and scales the volume: source volume 0.5 and
    // scale 0.5 give 0.25.
    m_OneShots.push_back(record);
    ApplyCachedParameters();
    // Let go only after everything is set, so the first samples already have the right volume,
    // pitch and group.
    record->channel.setPaused(false);
    manager->AddAudioSource(*this);
}

void AudioSource::Stop()
{
    if (m_Channel)
        m_Channel.stop();
    // The handle is cleared so that IsPlaying and ForEachChannel no longer see the ended channel.
    m_Channel = Mixer::Channel();
    for (OneShot* record : m_OneShots)
    {
        record->channel.stop();
        delete record;
    }
    m_OneShots.clear();
    if (m_FilterAsSound)
    {
        // The unit that served as the sound is detached, and its filter forgets this source so
        // that it keeps no pointer to it.
        ORVEX_AUDIO_SOURCE_CHECK(m_FilterAsSound->remove());
        if (AudioCustomFilter* filter = AudioCustomFilter::FromDSP(m_FilterAsSound))
            filter->SetPlayingSource(nullptr);
        m_FilterAsSound = nullptr;
    }
    std::vector<Mixer::DSP*> units;
    // Passing false asks only for script filter units that exist, so stopping does not create any.
    // The detached units come back through ApplyFilters at the next play.
    if (!m_Destroying && GatherFilterUnits(units, false))
    {
        for (Mixer::DSP* unit : units)
            ORVEX_AUDIO_SOURCE_CHECK(unit->remove());
    }
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveAudioSource(*this);
}

// Filters ----------------------------------------------------------------------------------------

bool AudioSource::GatherFilterUnits(std::vector<Mixer::DSP*>& units, bool create)
{
    // Collects the units in component order, which is the order ApplyFilters adds them in. The
    // result is false when the list stays empty, and also while the source is being destroyed,
    // when the components may no longer be used.
    units.clear();
    Orvex::GameObject* gameObject = m_Destroying ? nullptr : GetGameObjectPtr();
    if (!gameObject)
        return false;
    AudioScriptService& scripts = GetService<AudioScriptService>();
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component& component = gameObject->GetComponentAtIndex(i);
        Mixer::DSP* unit = nullptr;
        // The create flag matters only for script filters; a built-in filter is asked for its unit
        // either way. Without a script host the service returns null, so only built-in filters are
        // gathered.
        if (component.IsDerivedFrom(AudioFilter::kClassID))
            unit = static_cast<AudioFilter&>(component).GetDSP();
        else if (AudioCustomFilter* filter = scripts.GetCustomFilter(component, create))
            unit = create ? filter->GetDSP() : filter->GetDSPIfAny();
        if (unit)
            units.push_back(unit);
    }
    return !units.empty();
}

void AudioSource::ApplyFilters()
{
    if (!m_WetGroup)
        return;
    std::vector<Mixer::DSP*> units;
    GatherFilterUnits(units, true);
    for (Mixer::DSP* unit : units)
    {
        // This unit is played on the channel as its sound, so adding it to the group as well would
        // use it in two places.
        if (unit == m_FilterAsSound)
            continue;
        // Each unit is taken out and added again, even if it was already in the group, so the
        // whole chain follows the current component order.
        ORVEX_AUDIO_SOURCE_CHECK(unit->remove());
        ORVEX_AUDIO_SOURCE_CHECK(m_WetGroup->addDSP(unit));
    }
}

void AudioSource::PlayFilterAsSound()
{
    std::vector<Mixer::DSP*> units;
    if (!GatherFilterUnits(units, true))
        return;
    // Only the first unit can be the sound, and it must belong to a script filter. A built-in
    // filter ahead of it on the object gives the warning and no channel, and Play then ends
    // quietly.
    AudioCustomFilter* filter = AudioCustomFilter::FromDSP(units.front());
    if (!filter)
    {
        Orvex::GameObject* gameObject = GetGameObjectPtr();
        LogMessageString(std::string("Only custom filters can be played. Please add a custom filter or an audioclip "
                                     "to the audiosource (") +
                             (gameObject ? gameObject->GetName() : "") + ").",
                         0, kSourceFile, __LINE__, kLogModeWarning, GetInstanceID());
        return;
    }
    AudioManager* manager = GetAudioManagerPtr();
    // No null test on the manager here, because Play, the caller, has already made it.
    filter->SetPlayingSource(this);
    // Remembered so that ApplyFilters skips the unit and Stop detaches it.
    m_FilterAsSound = units.front();
    ORVEX_AUDIO_SOURCE_CHECK(m_FilterAsSound->remove());
    // The true asks for a paused channel, so nothing is heard before Play has finished setting it
    // up.
    ORVEX_AUDIO_SOURCE_CHECK(manager->GetSystem()->playDSP(Mixer::kChannelFree, m_FilterAsSound, true, &m_Channel));
    if (m_Channel)
        ORVEX_AUDIO_SOURCE_CHECK(m_Channel.setMode(Mixer::kMode3D));
}

bool AudioSource::IsPlaying()
{
    if (!m_Channel)
        return false;
    bool playing = false;
    bool paused = false;
    m_Channel.isPlaying(&playing);
    // A failed query means the handle no longer stands for a live channel, as after a sound has
    // run out.
    if (m_Channel.getPaused(&paused) != Mixer::kOK)
        return false;
    // Outside the game pause the channel's own paused state is ignored, so a sound waiting for its
    // scheduled start counts as playing.
    if (!m_Paused)
        return true;
    return playing && !paused;
}

void AudioSource::SetAudioClip(AudioClip* clip)
{
    // Setting the same clip again does not interrupt it. Null compares as instance 0, so clearing
    // an already empty reference also changes nothing.
    if (m_AudioClip.GetInstanceID() == (clip ? clip->GetInstanceID() : 0))
        return;
    // Stops the one-shots too, whichever clip they play.
    Stop();
    m_AudioClip = PPtr<AudioClip>(clip);
}

void AudioSource::PauseForGame()
{
    // The flag changes how IsPlaying answers: from now on it follows the channel's real state.
    m_Paused = true;
    m_Channel.setPaused(true);
}

void AudioSource::PauseOneShots()
{
    for (OneShot* record : m_OneShots)
        record->channel.setPaused(true);
}

void AudioSource::ResumeOneShots()
{
    for (OneShot* record : m_OneShots)
        record->channel.setPaused(false);
}

// Properties -------------------------------------------------------------------------------------

template <class Apply>
void AudioSource::ForEachChannel(Apply apply)
{
    // The main channel is passed with a null record and each one-shot with its own, which is how
    // the setters tell them apart.
    if (m_Channel)
        apply(m_Channel, nullptr);
    for (OneShot* record : m_OneShots)
        apply(record->channel, record);
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    ForEachChannel([&](Mixer::Channel channel, OneShot* record) {
        channel.setVolume(record ? m_Volume * record->volumeScale : m_Volume);
    });
}

void AudioSource::SetPitch(float pitch)
{
    m_Pitch = pitch;
    AudioClip* clip = GetAudioClip();
    ForEachChannel([&](Mixer::Channel channel, OneShot* record) {
        // A one-shot uses the rate of its own clip, not of the source's. At pitch 0.5 a 44100 Hz
        // clip plays at 22050. A script filter played as sound has no clip, so its frequency is
        // left alone.
        AudioClip* played = record ? record->clip : clip;
        if (played)
            channel.setFrequency(m_Pitch * static_cast<float>(played->GetFrequency()));
    });
}

void AudioSource::SetPriority(int priority)
{
    m_Priority = std::clamp(priority, 0, 255);
    ForEachChannel([&](Mixer::Channel channel, OneShot*) { channel.setPriority(m_Priority); });
}

void AudioSource::SetMute(bool mute)
{
    m_Mute = mute;
    ForEachChannel([&](Mixer::Channel channel, OneShot*) { channel.setMute(m_Mute); });
}

void AudioSource::SetLoop(bool loop)
{
    m_Loop = loop;
    ForEachChannel([&](Mixer::Channel channel, OneShot* record) {
        // One-shots have looping switched off whatever the source says, so that they come to an
        // end.
        channel.setMode(!record && m_Loop ? Mixer::kModeLoopNormal : Mixer::kModeLoopOff);
    });
}

void AudioSource::SetPan(float pan)
{
    m_Pan2D = std::clamp(pan, -1.0f, 1.0f);
    ForEachChannel([&](Mixer::Channel channel, OneShot*) { channel.setPan(m_Pan2D); });
}

void AudioSource::SetDopplerLevel(float level)
{
    m_DopplerLevel = std::clamp(level, 0.0f, 5.0f);
    ForEachChannel([&](Mixer::Channel channel, OneShot*) { channel.set3DDopplerLevel(m_DopplerLevel); });
}

void AudioSource::Apply3DDistances()
{
    ForEachChannel([&](Mixer::Channel channel, OneShot*) { channel.set3DMinMaxDistance(m_MinDistance, m_MaxDistance); });
}

void AudioSource::SetMinDistance(float distance)
{
    m_MinDistance = std::max(distance, 0.0f);
    Apply3DDistances();
}

void AudioSource::SetMaxDistance(float distance)
{
    // Bounded by the current minimum, so the minimum has to be set first: with a minimum of 10, a
    // maximum of 5 becomes 10.
    m_MaxDistance = std::max(distance, m_MinDistance);
    Apply3DDistances();
}

void AudioSource::SetBypassEffects(bool bypass)
{
    m_BypassEffects = bypass;
    // Moves sounds already playing between the wet and the dry group, so the change is heard
    // without a restart.
    ForEachChannel([&](Mixer::Channel channel, OneShot*) { SetChannelGroup(channel); });
}

void AudioSource::ApplyCone()
{
    // The kit takes the three cone values in one call, so changing one sends them all.
    ForEachChannel([&](Mixer::Channel channel, OneShot*) {
        channel.set3DConeSettings(m_ConeInsideAngle, m_ConeOutsideAngle, m_ConeOutsideVolume);
    });
}

void AudioSource::SetConeInsideAngle(float angle)
{
    m_ConeInsideAngle = angle;
    ApplyCone();
}

void AudioSource::SetConeOutsideAngle(float angle)
{
    m_ConeOutsideAngle = angle;
    ApplyCone();
}

void AudioSource::SetConeOutsideVolume(float volume)
{
    m_ConeOutsideVolume = std::clamp(volume, 0.0f, 1.0f);
    ApplyCone();
}

void AudioSource::ApplyCachedParameters()
{
    // Runs each stored value through its setter, which clamps most of them and reaches every
    // current channel. It has to be called whenever a channel has been made. The minimum distance
    // goes before the maximum, which is bounded by it.
    SetConeOutsideAngle(m_ConeOutsideAngle);
    SetConeInsideAngle(m_ConeInsideAngle);
    SetConeOutsideVolume(m_ConeOutsideVolume);
    SetBypassEffects(m_BypassEffects);
    SetDopplerLevel(m_DopplerLevel);
    SetPitch(m_Pitch);
    SetPriority(m_Priority);
    SetMinDistance(m_MinDistance);
    SetMaxDistance(m_MaxDistance);
    SetPan(m_Pan2D);
    SetVolume(m_Volume);
    SetLoop(m_Loop);
    SetMute(m_Mute);
    AudioClip* clip = GetAudioClip();
    // Only the main channel gets its mode here; without a clip it keeps the one PlayFilterAsSound
    // gave it.
    if (clip && m_Channel)
        m_Channel.setMode(clip->Is3D() ? Mixer::kMode3D : Mixer::kMode2D);
}

// Channel groups -----------------------------------------------------------------------------------

void AudioSource::AssignChannelGroups()
{
    AudioManager* manager = GetAudioManagerPtr();
    Mixer::System* system = manager ? manager->GetSystem() : nullptr;
    // Without a running system or a master group nothing is made, and the setters then leave
    // channels in the group they have.
    if (!system || !manager->GetMasterGroup())
        return;
    // Made once and kept, so repeated calls are cheap. Filters are added to the wet group only,
    // which is why moving a channel to the dry group bypasses them.
    if (!m_DryGroup)
        ORVEX_AUDIO_SOURCE_CHECK(system->createChannelGroup("Dry Group", &m_DryGroup));
    if (!m_WetGroup)
        ORVEX_AUDIO_SOURCE_CHECK(system->createChannelGroup("Wet Group", &m_WetGroup));
    if (!m_DryGroup || !m_WetGroup)
        return;
    Mixer::ChannelGroup* parent = nullptr;
    m_DryGroup->getParentGroup(&parent);
    // Checking the dry group is enough because both are attached together. The comparison with the
    // manager's present master group also catches one that has been replaced.
    if (parent != manager->GetMasterGroup())
    {
        ORVEX_AUDIO_SOURCE_CHECK(manager->GetMasterGroup()->addGroup(m_DryGroup));
        ORVEX_AUDIO_SOURCE_CHECK(manager->GetMasterGroup()->addGroup(m_WetGroup));
    }
}

void AudioSource::SetChannelGroup(Mixer::Channel channel)
{
    Mixer::ChannelGroup* target = m_BypassEffects ? m_DryGroup : m_WetGroup;
    Mixer::ChannelGroup* current = nullptr;
    // Nothing happens without a target, with a channel that no longer answers, or when the channel
    // is already in place.
    if (!target || channel.getChannelGroup(&current) != Mixer::kOK || current == target)
        return;
    ORVEX_AUDIO_SOURCE_CHECK(channel.setChannelGroup(target));
}

void AudioSource::ReleaseChannelGroups()
{
    // Loops over the addresses of the members so that each can be cleared. They become null even
    // if the release fails, and AssignChannelGroups then makes new groups.
    for (Mixer::ChannelGroup** group : {&m_DryGroup, &m_WetGroup})
    {
        if (*group)
            ORVEX_AUDIO_SOURCE_CHECK((*group)->release());
        *group = nullptr;
    }
}
