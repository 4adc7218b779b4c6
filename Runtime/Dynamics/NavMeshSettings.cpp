/*
 * Ties a level's navigation data to the navigation runtime: class initialisation creates that
 * runtime, a load feeds it the layer costs and then the mesh, and clean-up destroys it. The object
 * itself holds only the reference to the asset.
 */
#include "Runtime/Dynamics/NavMeshSettings.h"

#include "Runtime/Dynamics/NavMeshLayers.h"
#include "Runtime/NavMesh/NavigationRuntime.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(NavMeshSettings)

template <class TransferFunction>
void NavMeshSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_NavMesh, "m_NavMesh");
}

void NavMeshSettings::InitializeClass()
{
    CreateNavigationRuntime();
}

void NavMeshSettings::CleanupClass()
{
    DestroyNavigationRuntime();
}

void NavMeshSettings::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    if (mode == kAfterLoadDefault && IsInPlayMode())
        return;
    // The class check guards the static_cast below. Without a matching manager the loop body never
    // runs, costs stays uninitialised, and null is passed instead of the array.
    GameManager* manager = GetGlobalManagerIfExists(kNavMeshLayers);
    const bool hasLayers = manager && manager->IsDerivedFrom(NavMeshLayers::kClassID);
    float costs[NavMeshLayers::kLayerCount];
    for (int layer = 0; hasLayers && layer < NavMeshLayers::kLayerCount; ++layer)
        costs[layer] = static_cast<NavMeshLayers*>(manager)->GetLayer(layer).cost;
    SetNavigationLayerCosts(hasLayers ? costs : nullptr);
    NavMesh* asset = m_NavMesh;
    if (asset)
        LoadNavigation(asset->GetNavMesh(), &asset->GetHeightmaps(), asset->HasHeightMesh());
    else
        LoadNavigation(nullptr, nullptr, false);
}
