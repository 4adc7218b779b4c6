/*
 * Keeps a behaviour's registration in step with its enabled flag and its game object's activity.
 * Loading, deactivation and enabling all end in UpdateManagerState, which calls the subclass's
 * AddToManager or RemoveFromManager only on a change.
 */
#include "Runtime/GameCode/Behaviour.h"

#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_ABSTRACT_OBJECT(Behaviour)

Behaviour::~Behaviour() = default;

template <class TransferFunction>
void Behaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", 257);
    transfer.Align();
}

void Behaviour::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    UpdateManagerState(IsActive());
}

void Behaviour::Deactivate(int mode)
{
    // m_Enabled is kept, so a later update with true can add the behaviour again.
    UpdateManagerState(false);
}

void Behaviour::SetEnabled(bool enabled)
{
    // A loaded file may hold any byte; only its truth counts.
    if ((m_Enabled != 0) == enabled)
        return;
    m_Enabled = enabled ? 1 : 0;
    UpdateManagerState(IsActive());
}

void Behaviour::UpdateManagerState(bool active)
{
    const bool wanted = active && m_Enabled != 0;
    if (wanted == (m_IsAddedToManager != 0))
        return;
    if (wanted)
    {
        // Set before the call, so a nested update asking for the same state returns early instead
        // of adding twice.
        m_IsAddedToManager = 1;
        AddToManager();
    }
    else
    {
        m_IsAddedToManager = 0;
        RemoveFromManager();
    }
}

void Behaviour::InitializeClass()
{
    CreateBehaviourManagers();
}

void Behaviour::CleanupClass()
{
    DestroyBehaviourManagers();
}
