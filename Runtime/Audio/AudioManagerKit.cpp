// The audio manager's kit: initialisation of the system and its output,
// closing, and the reload that rebuilds every clip and source when the
// speaker mode changes. Kit messages are logged from the manager's source
// file; the device-list callback's from its own.

#include <algorithm>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioScriptService.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSessionSettings.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
constexpr const char* kManagerSource = "Runtime/Audio/AudioManager";
constexpr const char* kCallbackSource = "Runtime/Audio/AudioManager.Callbacks";

// CheckKit appends the kit's error text directly, so each of these messages ends with its own
// space.
constexpr const char* kInitializeFailed = "Audio failed to initialize ... ";
constexpr const char* kDriverCountFailed = "Audio failed to getting number of drivers fails ... ";
constexpr const char* kNoSoundFailed = "Audio failed to initialize nosound device... ";
constexpr const char* kDriverCapsFailed = "Audio failed to get driver capabilities ... ";
constexpr const char* kSpeakerModeFailed = "Audio failed to set speaker mode ... ";
constexpr const char* kBufferSizeFailed = "Audio failed to set DSP Buffer size ... ";
constexpr const char* kSystemCallbacksFailed = "Audio failed to setup system callbacks ... ";
constexpr const char* kChannelCallbacksFailed = "Audio failed to setup channel callbacks ... ";
constexpr const char* kChannelGroupsFailed = "Audio failed to setup channel groups ... ";

// The phone's audio session categories.
constexpr uint32_t kAmbientSession = 1;
constexpr uint32_t kSoloAmbientSession = 2;

// Gives a typed copy of the list of loaded objects, so the caller's loop does not walk the
// engine's own records while it cleans up or reloads. The cast holds because the search returns
// only objects derived from T.
template <class T>
std::vector<T*> LoadedObjects()
{
    std::vector<Object*> objects;
    Object::FindObjectsDerivedFrom(T::kClassID, &objects, false);
    std::vector<T*> typed;
    for (Object* object : objects)
        typed.push_back(static_cast<T*>(object));
    return typed;
}

// A sound device came or went: the first driver is taken again.
Mixer::Result OnAudioDeviceListChanged(Mixer::System* system, Mixer::SystemCallbackType type, void*, void*)
{
    if (type != Mixer::kSystemCallbackDeviceListChanged)
        return Mixer::kOK;
    int drivers = 0;
    const Mixer::Result counted = system->getNumDrivers(&drivers);
    // With no driver left there is nothing to select, and the successful count is returned as it
    // is.
    if (counted != Mixer::kOK || drivers == 0)
        return counted;
    const Mixer::Result selected = system->setDriver(0);
    if (selected != Mixer::kOK)
        LogMessageString(std::string("Audio failed to initialize default device...(") + Mixer::ErrorText(selected) + ")",
                         0, kCallbackSource, __LINE__, kLogModeError);
    return selected;
}

// A stream that met damaged data stops with a warning naming its clip.
void OnStreamFault(Mixer::Sound* sound, const char* fault)
{
    // The sound's user data is read as an AudioClip pointer, so nothing else may be stored there.
    // Without a clip the warning has an empty name and instance 0.
    void* clip = nullptr;
    sound->getUserData(&clip);
    const char* name = clip ? static_cast<AudioClip*>(clip)->GetName() : "";
    LogMessageString(std::string("Audio stream of clip '") + name + "' stops early: " + fault, 0, kManagerSource,
                     __LINE__, kLogModeWarning, clip ? static_cast<AudioClip*>(clip)->GetInstanceID() : 0);
}

float RolloffCallback(Mixer::Channel channel, float distance)
{
    AudioSource* source = AudioSource::GetSourceFromChannel(channel);
    // A channel that belongs to no source gets 0 at every distance; otherwise the source's own
    // rolloff decides.
    return source ? AudioSource::EvaluateRolloff(*source, distance) : 0.0f;
}

} // namespace

bool AudioManager::CheckKit(Mixer::Result result, const char* message, int line, int mode)
{
    // KitSucceeded has just stored the text that the message below reads. The line number comes
    // from the caller, so the log points at the kit call that failed.
    if (KitSucceeded(result))
        return true;
    LogMessageString(std::string(message) + m_LastErrorText, 0, kManagerSource, line, mode);
    return false;
}

bool AudioManager::InitAudioSystem()
{
    // CloseAudioSystem leaves the system object in place, so a reload skips the creation and
    // initialises the same one again.
    if (!m_System && !CheckKit(Mixer::System_Create(&m_System), kInitializeFailed, __LINE__, kLogModeError))
        return false;
    if (!InitOutput())
        return false;
    if (!CheckKit(m_System->setStreamBufferSize(kStreamBufferSize, Mixer::kTimeUnitRawBytes), kInitializeFailed,
                  __LINE__, kLogModeError))
        return false;
    if (!CheckKit(m_System->setCallback(&OnAudioDeviceListChanged), kSystemCallbacksFailed, __LINE__, kLogModeError))
        return false;
    if (!CheckKit(m_System->set3DRolloffCallback(&RolloffCallback), kChannelCallbacksFailed, __LINE__, kLogModeError))
        return false;
    m_System->setStreamFaultCallback(&OnStreamFault);
    if (!CheckKit(m_System->getMasterChannelGroup(&m_MasterGroup), kChannelGroupsFailed, __LINE__, kLogModeError))
        return false;
    if (!CheckKit(m_System->createChannelGroup(nullptr, &m_EffectsGroup), kChannelGroupsFailed, __LINE__,
                  kLogModeError))
        return false;
    m_EffectsGroup->setVolume(1.0f);
    // Replaces the possibly lowered mode that InitOutput recorded with the one the settings asked
    // for. OnAfterLoad compares against the setting, so if a stereo driver lowered a surround
    // setting, keeping the lowered value would reload the kit on every load.
    m_InitializedSpeakerMode = m_DefaultSpeakerMode;
    unsigned blockLength = 0;
    int outputChannels = 0;
    // Read back from the kit after its initialisation, because the block length and channel count
    // in use may differ from the settings: a buffer size of 0, for one, leaves the choice to the
    // kit.
    m_System->getDSPBufferSize(&blockLength, nullptr);
    m_System->getSoftwareFormat(nullptr, nullptr, &outputChannels, nullptr, nullptr);
    // Every unit the mixer runs works on whole blocks of the output's channels.
    GetService<AudioScriptService>().CreateSampleBuffers(static_cast<int>(blockLength), outputChannels);
    return true;
}

bool AudioManager::InitOutput()
{
    int drivers = 0;
    if (!CheckKit(m_System->getNumDrivers(&drivers), kDriverCountFailed, __LINE__, kLogModeError))
        return false;
    // A device without any driver still gets a running kit, with output that makes no sound, so
    // the rest of the audio code works as usual.
    if (drivers == 0 &&
        !CheckKit(m_System->setOutput(Mixer::kOutputNoSound), kNoSoundFailed, __LINE__, kLogModeError))
        return false;
    int driver = 0;
    m_System->getDriver(&driver);
    if (!CheckKit(m_System->getDriverCaps(driver, nullptr, nullptr, &m_DriverSpeakerMode), kDriverCapsFailed,
                  __LINE__, kLogModeError))
        return false;
    // A driver of fewer speakers lowers the mode, except the stereo-encoded
    // surround mode, which any driver plays.
    int speakerMode = m_DefaultSpeakerMode;
    // The modes are compared as numbers, which relies on their values rising with the number of
    // speakers.
    if (m_DriverSpeakerMode < speakerMode && speakerMode != Mixer::kSpeakerModeStereoMatrix)
        speakerMode = m_DriverSpeakerMode;
    m_InitializedSpeakerMode = speakerMode;
    // The one step here whose failure is just a warning: initialisation goes on with the mode the
    // kit has.
    CheckKit(m_System->setSpeakerMode(speakerMode), kSpeakerModeFailed, __LINE__, kLogModeWarning);

    Mixer::IOSExtraDriverData driverData;
    // Overriding the music player takes the solo session and does not mix, which silences other
    // audio; otherwise the ambient session is asked to mix with it.
    const bool overrideIPod = GetAudioOverridesIPodMusic();
    driverData.sessionCategory = overrideIPod ? kSoloAmbientSession : kAmbientSession;
    driverData.forceSpeakerOutput = 0;
    driverData.forceMixWithOthers = overrideIPod ? 0 : 1;
    // Zero means no size was set, and the kit's own is kept. The speaker mode, output and buffer
    // size all have to be in place before init opens the output with them.
    if (m_DSPBufferSize != 0 &&
        !CheckKit(m_System->setDSPBufferSize(static_cast<unsigned>(m_DSPBufferSize), 4), kBufferSizeFailed, __LINE__,
                  kLogModeError))
        return false;
    return CheckKit(m_System->init(kChannelCount, Mixer::kInitNormal, &driverData), kInitializeFailed, __LINE__,
                    kLogModeError);
}

void AudioManager::OnAfterLoad(int mode)
{
    if (!m_System)
    {
        InitAudioSystem();
        if (!m_System)
            return;
    }
    // A start that has just succeeded made the two modes equal, so this reloads only when the
    // setting has changed since.
    if (m_InitializedSpeakerMode != m_DefaultSpeakerMode)
    {
        ReloadAudioSystem();
        if (!m_System)
            return;
    }
    // The stored volume replaces whatever SetVolume applied at run time. The master group is
    // fetched again before use, as a reload releases the earlier one.
    m_ActiveVolume = m_Volume;
    if (m_System->getMasterChannelGroup(&m_MasterGroup) == Mixer::kOK)
        m_MasterGroup->setVolume(m_ActiveVolume);
    m_System->set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale);
}

void AudioManager::CloseAudioSystem()
{
    if (!m_System)
        return;
    // The order follows use. Sources let go of their channels before the clips release the sounds
    // those play, and the built-in filters' units go before the master group they hang on.
    for (AudioSource* source : LoadedObjects<AudioSource>())
        source->Cleanup();
    for (AudioListener* listener : LoadedObjects<AudioListener>())
        listener->RemoveFilters();
    // Going through the members' addresses lets the loop null them too; SetVolume and ApplyFilters
    // test the master group for null to see whether there is one.
    for (Mixer::ChannelGroup** group : {&m_EffectsGroup, &m_MasterGroup})
    {
        if (*group)
            (*group)->release();
        *group = nullptr;
    }
    for (AudioClip* clip : LoadedObjects<AudioClip>())
        clip->ReleaseSounds();
    m_System->close();
    // Comes after close, when the mixer no longer runs script filters that could need the buffers.
    GetService<AudioScriptService>().DestroySampleBuffers();
}

void AudioManager::ReleaseAudioSystem()
{
    CloseAudioSystem();
    if (!m_System)
        return;
    // Script filters still hold units of this system, so they must forget them before it is
    // released.
    AudioCustomFilter::ReleaseAllUnits();
    m_System->release();
    m_System = nullptr;
}

void AudioManager::ReloadAudioSystem()
{
    CloseAudioSystem();
    InitAudioSystem();
    // Clips come before sources, so a source finds its sound rebuilt when its OnAfterLoad runs,
    // and the script filters are refreshed before sources and listeners attach them. Volume and 3D
    // settings are not applied here; OnAfterLoad does that after its call.
    for (AudioClip* clip : LoadedObjects<AudioClip>())
        clip->Reload();
    GetService<AudioScriptService>().RefreshCustomFilters();
    for (AudioSource* source : LoadedObjects<AudioSource>())
        source->OnAfterLoad(kAfterLoadDefault);
    // Only registered listeners are visited; any other attaches its filters when it is added to
    // the manager.
    ForEachListener([](AudioListener& listener) { listener.ApplyFilters(); });
}
