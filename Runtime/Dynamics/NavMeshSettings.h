#pragma once
// The level's navigation settings (level manager slot 22): which navigation
// mesh asset the level uses. The mesh asset and the navigation runtime it
// feeds belong to the navigation subsystem; this class only names the asset.

#include "Runtime/BaseClasses/GameManager.h"

// Stands for the navigation mesh asset class in references: the settings
// never follow the reference themselves, they hand it on.
struct NavMeshAssetReference
{
    static const char* GetClassStringStatic() { return "NavMesh"; }
};

class NavMeshSettings : public LevelGameManager
{
    ORVEX_DECLARE_OBJECT(NavMeshSettings, LevelGameManager, 196)
public:
    NavMeshSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int GetNavMeshInstanceID() const { return m_NavMesh.GetInstanceID(); }
    void SetNavMeshInstanceID(int instanceID) { m_NavMesh.SetInstanceID(instanceID); }

private:
    PPtr<NavMeshAssetReference> m_NavMesh;
};
