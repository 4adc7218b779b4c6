/*
 * Measures how the listener's game object moves and passes its position, velocity and axes to the
 * kit through the audio manager. AddToManager records a starting position and registers the
 * listener; from then on the manager calls Update and FixedUpdate, and the velocity mode lets just
 * one of them reach UpdateAttributes. Each measurement depends on the position the previous one
 * stored. Apart from that, ApplyFilters puts the game object's filter units on the master group,
 * at registration, when a component is added and after the manager reloads the kit.
 */
#include "Runtime/Audio/AudioListener.h"

#include <cmath>

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioScriptService.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(AudioListener)

Vector3f AudioVelocityOver(const Vector3f& position, const Vector3f& lastPosition)
{
    // A move of 0.5 units in a 0.02 s step gives 0.5 × 50 = 25 units per second. The negated test
    // also turns away a delta time that is not a number.
    const TimeManager& time = GetTimeManager();
    if (!(time.GetDeltaTime() > 0.0f))
        return Vector3f::zero;
    const Vector3f velocity = (position - lastPosition) * time.GetInvDeltaTime();
    return IsFinite(velocity) ? velocity
                                                                                                : Vector3f::zero;
}

AudioListener::AudioListener(MemoryLabel label, ObjectCreationMode mode) : AudioBehaviour(label, mode), m_Node(this) {}

AudioListener::~AudioListener()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveAudioListener(*this);
    m_Node.Unlink();
}

void AudioListener::InitializeClass()
{
    // A listener not yet registered is skipped here, because AddToManager applies the filters
    // itself.
    RegisterMessageCallback(
        kClassID, kOnDidAddComponent,
        [](void* receiver, int, MessageData&) {
            AudioListener* listener = static_cast<AudioListener*>(static_cast<Object*>(receiver));
            if (listener->IsAddedToManager())
                listener->ApplyFilters();
        },
        kMessageParameterNone);
}

void AudioListener::AddToManager()
{
    // Without this starting value the first update would measure the jump from the world origin:
    // 100 units in a 0.02 s step would read as 5000 units per second.
    m_LastPosition = GetGameObject().GetComponent<Transform>().GetPosition();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddAudioListener(*this);
    ApplyFilters();
}

void AudioListener::ApplyFilters()
{
    AudioManager* manager = GetAudioManagerPtr();
    Orvex::GameObject* gameObject = GetGameObjectPtr();
    if (!manager || !manager->GetMasterGroup() || !gameObject)
        return;
    AudioScriptService& scripts = GetService<AudioScriptService>();
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component& component = gameObject->GetComponentAtIndex(i);
        Mixer::DSP* unit = nullptr;
        if (component.IsDerivedFrom(AudioFilter::kClassID))
            unit = static_cast<AudioFilter&>(component).GetDSP();
        // A component that is no built-in filter, or whose built-in unit could not be had, is
        // looked up as a script filter; one with neither is passed over.
        if (!unit)
        {
            AudioCustomFilter* filter = scripts.GetCustomFilter(component, true);
            unit = filter ? filter->GetDSP() : nullptr;
        }
        if (!unit)
            continue;
        // The unit may still be attached from an earlier pass. Taking each one out and adding it
        // again in the loop's order keeps the chain in component order after a component is added.
        // A failed removal is logged and the unit is added all the same.
        const Mixer::Result removed = unit->remove();
        if (removed != Mixer::kOK)
            LogMessage(Mixer::ErrorText(removed), 0, "Runtime/Audio/AudioListener", __LINE__, kLogModeError,
                       GetInstanceID());
        manager->GetMasterGroup()->addDSP(unit);
    }
}

void AudioListener::RemoveFilters()
{
    Orvex::GameObject* gameObject = GetGameObjectPtr();
    if (!gameObject)
        return;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component& component = gameObject->GetComponentAtIndex(i);
        // Script filters keep their units here; ReleaseAudioSystem drops those through
        // AudioCustomFilter::ReleaseAllUnits.
        if (component.IsDerivedFrom(AudioFilter::kClassID))
            static_cast<AudioFilter&>(component).ReleaseDSP();
    }
}

void AudioListener::RemoveFromManager()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveAudioListener(*this);
}

void AudioListener::Update()
{
    if (m_VelocityUpdateMode == kVelocityUpdateUnknown)
        m_VelocityUpdateMode = AudioManager::GetVelocityUpdateMode(GetGameObject());
    if (m_VelocityUpdateMode == kVelocityUpdateDynamic)
        UpdateAttributes();
}

void AudioListener::FixedUpdate()
{
    // Either method may run first, so both can make the choice, and both get it from the same
    // function. Once set it stays, even if a Rigidbody is added or removed later.
    if (m_VelocityUpdateMode == kVelocityUpdateUnknown)
        m_VelocityUpdateMode = AudioManager::GetVelocityUpdateMode(GetGameObject());
    if (m_VelocityUpdateMode == kVelocityUpdateFixed)
        UpdateAttributes();
}

void AudioListener::UpdateAttributes()
{
    const Transform& transform = GetGameObject().GetComponent<Transform>();
    const Vector3f position = transform.GetPosition();
    const Vector3f velocity = AudioVelocityOver(position, m_LastPosition);
    const Vector3f up = NormalizeSafe(transform.TransformDirection(Vector3f(0.0f, 1.0f, 0.0f)));
    const Vector3f forward = NormalizeSafe(transform.TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)));
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetListenerAttributes(position, velocity, up, forward);
    // Stored only after the velocity is taken; stored earlier, the difference would be zero every
    // time.
    m_LastPosition = position;
}
