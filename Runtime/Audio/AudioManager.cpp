// The audio manager's settings, its lists and per-frame work, and the sound
// and channel factories. Starting, closing and reloading the kit is in
// AudioManagerKit.cpp.

#include "Runtime/Audio/AudioManager.h"

#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(AudioManager)

namespace
{
// The next element is taken before the visit, which may move the current
// one to another list.
template <class Node, class Visit>
void ForEachNode(LinkedList<Node>& list, Visit visit)
{
    // The iterator already stands on the following element during a visit, so a visit may unlink
    // its own element but must not unlink the next one.
    for (auto node = list.begin(); node != list.end();)
    {
        Node& current = *node;
        ++node;
        visit(current);
    }
}
} // namespace

AudioManager::AudioManager(MemoryLabel label, ObjectCreationMode mode) : AudioManagerInterface(label, mode) {}

AudioManager::~AudioManager()
{
    // The kit goes first, while the lists still stand, because closing it runs Cleanup on the
    // loaded sources. The lists do not own the components their nodes point to, so clearing them
    // deletes no source or listener.
    ReleaseAudioSystem();
    m_PlayingSources.Clear();
    m_PausedSources.Clear();
    m_ScheduledSources.Clear();
    m_Listeners.Clear();
}

template <class TransferFunction>
void AudioManager::Transfer(TransferFunction& transfer)
{
    // The strings name the values in the stored settings, and their style is mixed on purpose of
    // the data: "Rolloff Scale" and "m_SpeedOfSound" must both stay as spelled to match it.
    Super::Transfer(transfer);
    transfer.Transfer(m_Volume, "m_Volume", 2048);
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    transfer.Transfer(m_SpeedOfSound, "m_SpeedOfSound");
    transfer.Transfer(m_DopplerFactor, "Doppler Factor");
    transfer.Transfer(m_DefaultSpeakerMode, "Default Speaker Mode");
    transfer.TransferWithTypeString(m_DSPBufferSize, "m_DSPBufferSize", "int");
}

// The player loop ------------------------------------------------------------------

void AudioManager::Update()
{
    if (!m_System)
        return;
    // Scheduled sources are moved to the playing list first, so they get their Update in the same
    // frame they start. The kit's own update comes last and so works with the listener and source
    // values set in this frame.
    ProcessScheduledStarts();
    ForEachNode(m_Listeners, [&](AudioListenerNode& node) {
        AudioListener* listener = node.listener;
        listener->Update();
    });
    ForEachNode(m_PlayingSources, [&](AudioSourceNode& node) {
        AudioSource* source = node.source;
        source->Update();
    });
    m_System->update();
}

void AudioManager::FixedUpdate()
{
    if (!m_System)
        return;
    // The kit is not updated here; what a fixed step sets is picked up by the kit update at the
    // end of the next Update.
    ForEachNode(m_Listeners, [&](AudioListenerNode& node) {
        AudioListener* listener = node.listener;
        listener->FixedUpdate();
    });
    ForEachNode(m_PlayingSources, [&](AudioSourceNode& node) {
        AudioSource* source = node.source;
        source->FixedUpdate();
    });
}

// Every source scheduled in one frame is timed against the one clock value
// read under the mixer lock, so they start together.
void AudioManager::ProcessScheduledStarts()
{
    m_System->lockDSP();
    unsigned high = 0;
    unsigned low = 0;
    m_System->getDSPClock(&high, &low);
    // The clock comes in two 32-bit halves: high 1 and low 5 make 4294967301. The widening cast
    // must come before the shift, or the high half would be lost.
    const uint64_t clock = (static_cast<uint64_t>(high) << 32) | low;
    ForEachNode(m_ScheduledSources, [&](AudioSourceNode& node) {
        AudioSource* source = node.source;
        Mixer::Channel channel = source->GetMainChannel();
        // With no delay the channel gets no start time and is simply released from pause below.
        // Otherwise the sum is split again, so a carry reaches the high half: clock 0xFFFFFF00
        // plus delay 0x200 is 0x100000100, passed as 1 and 0x100.
        if (const uint64_t delay = source->GetScheduledDelay())
        {
            const uint64_t start = clock + delay;
            channel.setDelay(Mixer::kDelayDSPClockStart, static_cast<unsigned>(start >> 32),
                             static_cast<unsigned>(start));
        }
        // A source whose paused flag is set stays silent, yet still joins the playing list.
        channel.setPaused(source->IsPausedFlagSet());
        m_PlayingSources.PushBack(source->GetPlayingNode());
    });
    m_System->unlockDSP();
    // A source has separate nodes for the scheduled and playing lists, so joining the latter does
    // not take it out of this one. Left uncleared, the list would start the same sources again on
    // the next Update.
    m_ScheduledSources.Clear();
}

void AudioManager::SetPause(bool pause)
{
    if (pause)
    {
        ForEachNode(m_PlayingSources, [&](AudioSourceNode& node) {
            AudioSource* source = node.source;
            // Only sources that report playing are moved to the paused list, and only those are
            // played again on resume. The others stay where they are, so a game resume does not
            // start a source that was silent before. One-shots are paused for every source
            // visited.
            if (source->IsPlaying())
            {
                source->PauseForGame();
                m_PausedSources.PushBack(source->GetPlayingNode());
            }
            source->PauseOneShots();
        });
        return;
    }
    // The remembered sources are played first; the second pass then resumes one-shots for the
    // sources that are on the playing list by that point.
    ForEachNode(m_PausedSources, [&](AudioSourceNode& node) {
        AudioSource* source = node.source;
        source->Play(0);
    });
    ForEachNode(m_PlayingSources, [&](AudioSourceNode& node) {
        AudioSource* source = node.source;
        source->ResumeOneShots();
    });
}

// The lists ------------------------------------------------------------------------------

void AudioManager::AddAudioSource(AudioSource& source)
{
    m_PlayingSources.PushBack(source.GetPlayingNode());
}

void AudioManager::RemoveAudioSource(AudioSource& source)
{
    // The playing node serves both the playing and the game-paused list, so this one unlink covers
    // either; the scheduled node needs its own.
    source.GetPlayingNode().Unlink();
    source.GetScheduledNode().Unlink();
}

void AudioManager::ScheduleSourceStart(AudioSource& source, uint64_t delay)
{
    // While it waits, the source is out of the playing list and gets no Update or FixedUpdate.
    // Scheduling it again before the next Update replaces the earlier delay.
    source.GetPlayingNode().Unlink();
    source.SetScheduledDelay(delay);
    m_ScheduledSources.PushBack(source.GetScheduledNode());
}

void AudioManager::AddAudioListener(AudioListener& listener)
{
    m_Listeners.PushBack(listener.GetListNode());
}

void AudioManager::RemoveAudioListener(AudioListener& listener)
{
    listener.GetListNode().Unlink();
}

AudioListener* AudioManager::GetFirstListener()
{
    // The front is the listener that has been registered longest, since new ones join at the back.
    return m_Listeners.empty() ? nullptr : m_Listeners.front().listener;
}

// The kit ----------------------------------------------------------------------------------

void AudioManager::SetVolume(float volume)
{
    if (!m_System || !m_MasterGroup)
        return;
    // Only the active volume changes. The stored setting keeps its value and takes over again at
    // the next OnAfterLoad.
    m_MasterGroup->setVolume(volume);
    m_ActiveVolume = volume;
}

void AudioManager::SetListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& up,
                                         const Vector3f& forward)
{
    if (!m_System)
        return;
    const Mixer::Vector kitPosition{position.x, position.y, position.z};
    const Mixer::Vector kitVelocity{velocity.x, velocity.y, velocity.z};
    const Mixer::Vector kitForward{forward.x, forward.y, forward.z};
    const Mixer::Vector kitUp{up.x, up.y, up.z};
    // The kit takes forward before up, the reverse of this method's parameters.
    m_System->set3DListenerAttributes(0, &kitPosition, &kitVelocity, &kitForward, &kitUp);
}

bool AudioManager::KitSucceeded(Mixer::Result result)
{
    if (result == Mixer::kOK)
        return true;
    // Success leaves the old text in place, so the kept text describes the latest failure, not
    // necessarily the latest call.
    m_LastErrorText = Mixer::ErrorText(result);
    return false;
}

Mixer::Sound* AudioManager::CreateSound(const char* nameOrData, Mixer::CreateSoundExInfo info, uint32_t mode,
                                        bool useHardware)
{
    if (!m_System)
        return nullptr;
    // The info is a copy, so changing the suggested type and the queue policy here does not reach
    // the caller.
    if (mode & Mixer::kModeCreateStream)
    {
        if (info.suggestedSoundType == Mixer::kSoundTypeMPEG)
            info.suggestedSoundType = Mixer::kSoundTypeAudioQueue;
        info.audioQueuePolicy = useHardware ? 0 : 1;
    }
    Mixer::Sound* sound = nullptr;
    Mixer::Result result = m_System->createSound(nameOrData, mode, &info, &sound);
    // Only a format error earns a second try, and the result of that try replaces the first. An
    // MPEG stream thus goes from audio queue to MPEG, while a missing file, say, fails at once.
    if (result == Mixer::kErrFormat)
    {
        info.suggestedSoundType = Mixer::kSoundTypeMPEG;
        result = m_System->createSound(nameOrData, mode, &info, &sound);
    }
    if (!KitSucceeded(result))
        return nullptr;
    // Whatever loop mode was asked for, a new sound starts out not looping.
    sound->setMode(Mixer::kModeLoopOff);
    return sound;
}

Mixer::Channel AudioManager::PlaySound(Mixer::Sound* sound, bool paused)
{
    Mixer::Channel channel;
    if (!m_System)
        return channel;
    // A failure is not logged; its text is kept for GetLastErrorText, and the caller gets the
    // channel as the kit left it. Without a system it is a default channel.
    KitSucceeded(m_System->playSound(Mixer::kChannelFree, sound, paused, &channel));
    return channel;
}

int AudioManager::GetVelocityUpdateMode(GameObject& gameObject)
{
    // The walk begins at the game object's own Transform and goes up to the root, stopping at the
    // first Rigidbody.
    for (Transform* transform = gameObject.QueryComponentExact<Transform>(); transform;
         transform = transform->GetParent())
    {
        if (transform->GetGameObject().QueryComponentExact<Rigidbody>())
            return kVelocityUpdateFixed;
    }
    // Matters for a game object without a Transform, for which the loop never runs.
    return gameObject.QueryComponentExact<Rigidbody>() ? kVelocityUpdateFixed : kVelocityUpdateDynamic;
}

AudioManager& GetAudioManager()
{
    // The cast is unchecked, so the slot must already hold an audio manager; callers that may run
    // earlier or later use GetAudioManagerPtr.
    return static_cast<AudioManager&>(GetGlobalManager(kAudioManager));
}

AudioManager* GetAudioManagerPtr()
{
    GameManager* manager = GetGlobalManagerIfExists(kAudioManager);
    return manager && manager->IsDerivedFrom(AudioManager::kClassID) ? static_cast<AudioManager*>(manager) : nullptr;
}
