#pragma once
// The ear of the scene (class 81). While enabled on an active game object it
// is in the audio manager's listener list and gives the kit listener 0's
// position, velocity and orientation: every fixed step when its game object
// or an ancestor has a Rigidbody, else every frame (decided once, at its
// first update). The filters on its game object work on the whole mix: their
// units go onto the master group, in component order.

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioManager.h"
#include "math/Vector3.h"

class AudioListener : public AudioBehaviour
{
    ORVEX_DECLARE_OBJECT(AudioListener, AudioBehaviour, 81)
public:
    AudioListener(MemoryLabel label, ObjectCreationMode mode);
    ~AudioListener() override;
    // Re-attaches the filters whenever a component is added.
    static void InitializeClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    void Update() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Position, velocity over the current step, up and forward to the kit.
    void UpdateAttributes();
    // The filters' units onto the master group (script filters made where missing).
    void ApplyFilters();
    // Before the kit closes: the built-in filters' units are released.
    void RemoveFilters();

    // The world position at the last attribute update (or at registration).
    const Vector3f& GetPosition() const { return m_LastPosition; }
    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
    AudioListenerNode& GetListNode() { return m_Node; }

private:
    Vector3f m_LastPosition = Vector3f::zero;
    int m_VelocityUpdateMode = kVelocityUpdateUnknown;
    AudioListenerNode m_Node;
};

// (position − last) × the current step's inverse delta time; zero when the
// step has no length (a paused game, a zero fixed step), never infinite.
Vector3f AudioVelocityOver(const Vector3f& position, const Vector3f& lastPosition);
