#include "Runtime/Audio/AudioListener.h"

#include <cmath>

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(AudioListener)

Vector3f AudioVelocityOver(const Vector3f& position, const Vector3f& lastPosition)
{
    const TimeManager& time = GetTimeManager();
    if (!(time.GetDeltaTime() > 0.0f))
        return Vector3f::zero;
    const Vector3f velocity = (position - lastPosition) * time.GetInvDeltaTime();
    return std::isfinite(velocity.x) && std::isfinite(velocity.y) && std::isfinite(velocity.z) ? velocity
                                                                                                : Vector3f::zero;
}

AudioListener::AudioListener(MemoryLabel label, ObjectCreationMode mode) : AudioBehaviour(label, mode), m_Node(this) {}

AudioListener::~AudioListener()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveAudioListener(*this);
    m_Node.Unlink();
}

void AudioListener::AddToManager()
{
    m_LastPosition = GetGameObject().GetComponent<Transform>().GetPosition();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddAudioListener(*this);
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
    m_LastPosition = position;
}
