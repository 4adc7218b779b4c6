#include "Runtime/Filters/Mesh/GameObjectBounds.h"

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "math/Geometry.h"
#include "math/MatrixKernels.h"
#include "Runtime/Graphics/Transform.h"

namespace
{
Renderer* CountingRenderer(GameObject& gameObject)
{
    Renderer* renderer = gameObject.QueryComponent<Renderer>();
    return renderer && gameObject.IsActive() && renderer->GetVisible() ? renderer : nullptr;
}

Mesh* FilterMesh(GameObject& gameObject)
{
    MeshFilter* filter = gameObject.QueryComponent<MeshFilter>();
    return filter ? filter->GetSharedMesh().Get() : nullptr;
}
} // namespace

bool CalculateWorldAABB(GameObject& gameObject, AABB& box)
{
    if (Renderer* renderer = CountingRenderer(gameObject))
    {
        box = renderer->GetWorldAABB();
        return true;
    }
    if (Mesh* mesh = FilterMesh(gameObject))
    {
        box = TransformBounds(mesh->GetBounds(), gameObject.GetComponent<Transform>().GetLocalToWorldMatrix());
        return true;
    }
    box = AABB::zero;
    return false;
}

bool CalculateLocalAABB(GameObject& gameObject, AABB& box)
{
    if (Renderer* renderer = CountingRenderer(gameObject))
    {
        if (renderer->IsTransformOrBoundsDirty())
        {
            renderer->UpdateTransformInfo();
            renderer->ClearDirtyFlags();
        }
        const TransformInfo& info = renderer->GetTransformInfo();
        Matrix4x4f toLocal;
        MultiplyMatrices4x4(gameObject.GetComponent<Transform>().GetWorldToLocalMatrix(), info.worldMatrix, toLocal);
        box = TransformBounds(info.localAABB, toLocal);
        return true;
    }
    if (Mesh* mesh = FilterMesh(gameObject))
    {
        box = mesh->GetBounds();
        return true;
    }
    box = AABB::zero;
    return false;
}
