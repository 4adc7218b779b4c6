#pragma once
// The level's navigation settings (level manager slot 22): which navigation
// mesh asset the level uses. Loading the settings hands the asset's runtime
// mesh and height fields to the navigation runtime, which builds the crowd
// on it; the class's initialisation and clean-up make and end that runtime.

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/NavMesh/NavMesh.h"

class NavMeshSettings : public LevelGameManager
{
    ORVEX_DECLARE_OBJECT(NavMeshSettings, LevelGameManager, 196)
public:
    NavMeshSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

    static void InitializeClass();
    static void CleanupClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Loads the named mesh into the navigation runtime (no mesh: no crowd),
    // with the project's layer costs; a default made while playing changes nothing.
    void OnAfterLoad(int mode) override;

    int GetNavMeshInstanceID() const { return m_NavMesh.GetInstanceID(); }
    void SetNavMeshInstanceID(int instanceID) { m_NavMesh.SetInstanceID(instanceID); }

private:
    PPtr<NavMesh> m_NavMesh;
};
