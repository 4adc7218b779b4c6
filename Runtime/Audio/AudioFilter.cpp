/*
 * Manages the kit units behind the filter components and the script filters. Both kinds make their
 * unit on demand, so one that found no kit system can try again later, and both switch it with the
 * bypass flag instead of destroying it. A script filter's unit carries the filter as user data,
 * which leads the kit's read callback back to the script. Script filters with a unit are also
 * listed in LiveCustomFilters until Cleanup or ReleaseAllUnits takes the unit away.
 */
#include "Runtime/Audio/AudioFilter.h"

#include <algorithm>
#include <vector>

#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioScriptService.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(AudioFilter)

namespace
{
constexpr const char* kCustomFilterSource = "Runtime/Audio/AudioCustomFilter";

Mixer::System* GetKitSystem()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager ? manager->GetSystem() : nullptr;
}

// Every script filter with a unit, so that none keeps one past its system.
std::vector<AudioCustomFilter*>& LiveCustomFilters()
{
    static std::vector<AudioCustomFilter*> filters;
    return filters;
}

void LogKitFailure(Mixer::Result result, int line, int context)
{
    if (result != Mixer::kOK)
        LogMessage(Mixer::ErrorText(result), 0, kCustomFilterSource, line, kLogModeError, context);
}
} // namespace

void AttachNewAudioFilter(Orvex::GameObject& gameObject)
{
    if (auto* source = static_cast<AudioSource*>(gameObject.FindComponentDerived(AudioSource::kClassID)))
        source->ApplyFilters();
    // A listener not yet added to the manager is passed over, while a source applies its filters
    // regardless.
    auto* listener = static_cast<AudioListener*>(gameObject.FindComponentDerived(AudioListener::kClassID));
    if (listener && listener->IsAddedToManager())
        listener->ApplyFilters();
}

// AudioFilter ---------------------------------------------------------------------------

AudioFilter::~AudioFilter()
{
    ReleaseDSP();
}

void AudioFilter::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    UpdateParameters();
}

void AudioFilter::AddToManager()
{
    if (!m_DSP)
        CreateDSP();
    // The parameters are set before the bypass is lifted, so the unit does not start processing
    // with values the component has not set.
    UpdateParameters();
    if (m_DSP)
        m_DSP->setBypass(false);
}

void AudioFilter::RemoveFromManager()
{
    // The unit is kept, so enabling the component again needs no new one.
    if (m_DSP)
        m_DSP->setBypass(true);
}

Mixer::DSP* AudioFilter::GetDSP()
{
    if (!m_DSP)
        CreateDSP();
    return m_DSP;
}

void AudioFilter::CreateDSP()
{
    Mixer::System* system = GetKitSystem();
    if (m_DSP || m_DSPType == kNoDSPType || !system)
        return;
    const Mixer::Result created = system->createDSPByType(m_DSPType, &m_DSP);
    if (created != Mixer::kOK)
    {
        LogMessage(Mixer::ErrorText(created), 0, "Runtime/Audio/AudioSource", __LINE__, kLogModeError, GetInstanceID());
        m_DSP = nullptr;
        return;
    }
    // GetDSP can make the unit for a disabled component, which must then stay bypassed.
    m_DSP->setBypass(!GetEnabled());
}

void AudioFilter::ReleaseDSP()
{
    // Without a kit system there is nothing to release the unit from, so the pointer is simply
    // dropped.
    if (m_DSP && GetKitSystem())
        m_DSP->release();
    m_DSP = nullptr;
}

// AudioCustomFilter ---------------------------------------------------------------------

AudioCustomFilter::AudioCustomFilter(Behaviour& owner) : m_Behaviour(owner)
{
    GetDSP();
}

AudioCustomFilter::~AudioCustomFilter()
{
    Cleanup();
}

Mixer::DSP* AudioCustomFilter::GetDSP()
{
    if (m_DSP)
        return m_DSP;
    Mixer::System* system = GetKitSystem();
    if (!system)
        return nullptr;
    Mixer::DSPDescription description;
    description.read = &ReadCallback;
    description.userData = this;
    const Mixer::Result created = system->createDSP(&description, &m_DSP);
    if (created != Mixer::kOK)
    {
        LogKitFailure(created, __LINE__, m_Behaviour.GetInstanceID());
        m_DSP = nullptr;
        return nullptr;
    }
    // Made bypassed; a unit made again (after a kit reset) keeps following
    // its component.
    m_DSP->setBypass(!m_Enabled);
    // Entered only once the unit exists: ReleaseAllUnits uses m_DSP of each listed filter without
    // testing it.
    LiveCustomFilters().push_back(this);
    return m_DSP;
}

void AudioCustomFilter::Cleanup()
{
    if (!m_DSP)
        return;
    // The source playing this unit is stopped before the unit is released, so it is not left
    // playing something that is gone.
    if (m_PlayingSource)
        m_PlayingSource->Stop();
    m_PlayingSource = nullptr;
    LogKitFailure(m_DSP->release(), __LINE__, m_Behaviour.GetInstanceID());
    m_DSP = nullptr;
    auto& filters = LiveCustomFilters();
    filters.erase(std::remove(filters.begin(), filters.end(), this), filters.end());
}

void AudioCustomFilter::SetBypass(bool bypass)
{
    // Remembered even without a unit, because GetDSP sets the bypass of a later one from it.
    m_Enabled = !bypass;
    if (m_DSP)
        m_DSP->setBypass(bypass);
}

void AudioCustomFilter::SetScriptTarget(void* instance, void* method)
{
    Mixer::System* system = GetKitSystem();
    // The mixer may be running the read callback meanwhile; the lock makes instance and method
    // change together, so the callback cannot pair a new instance with an old method.
    if (system)
        system->lockDSP();
    m_ScriptInstance = instance;
    m_ScriptMethod = method;
    if (system)
        system->unlockDSP();
}

AudioCustomFilter* AudioCustomFilter::FromDSP(Mixer::DSP* dsp)
{
    void* user = nullptr;
    if (!dsp || dsp->getUserData(&user) != Mixer::kOK)
        return nullptr;
    return static_cast<AudioCustomFilter*>(user);
}

void AudioCustomFilter::ReleaseAllUnits()
{
    std::vector<AudioCustomFilter*> filters;
    // Swapping empties the shared list first, so a filter that makes a unit again later enters it
    // once. m_Enabled is left alone and carries over to that unit.
    filters.swap(LiveCustomFilters());
    for (AudioCustomFilter* filter : filters)
    {
        filter->m_DSP->release();
        filter->m_DSP = nullptr;
        filter->m_PlayingSource = nullptr;
    }
}

// The out buffer holds a copy of the input (silence for a unit played as a
// sound), so a block the script leaves alone passes through.
Mixer::Result AudioCustomFilter::ReadCallback(Mixer::DSPState* state, float* in, float* out, unsigned length,
                                              int inChannels, int)
{
    AudioCustomFilter* filter = FromDSP(state->instance);
    // Relaxed order is enough for a plain on/off flag; a change may take effect a block later.
    if (!filter || !filter->m_Enabled.load(std::memory_order_relaxed))
        return Mixer::kOK;
    GetService<AudioScriptService>().RunFilter(*filter, in, out, length, inChannels);
    return Mixer::kOK;
}
