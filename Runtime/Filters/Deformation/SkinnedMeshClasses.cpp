/*
 * Ties the per-frame skinning pass to the life of the renderer class: class initialisation
 * installs UpdateAllSkinnedMeshes as the update callback, and cleanup resets that callback to
 * null.
 */
#include "Runtime/Filters/Deformation/SkinnedMeshClasses.h"

#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Filters/Deformation/SkinnedMeshFilter.h"

namespace
{
void InitializeSkinnedMeshClass()
{
    SkinnedMeshRenderer::InitializeClass();
    SetSkinnedMeshUpdate(&SkinnedMeshRenderer::UpdateAllSkinnedMeshes);
}

void CleanupSkinnedMeshClass()
{
    SetSkinnedMeshUpdate(nullptr);
}
} // namespace

void RegisterSkinnedMeshClasses()
{
    RegisterClassCallbacks(SkinnedMeshRenderer::kClassID, &SkinnedMeshRenderer::RegisterClass,
                           &InitializeSkinnedMeshClass, &CleanupSkinnedMeshClass);
}
