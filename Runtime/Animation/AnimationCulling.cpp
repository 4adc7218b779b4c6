// The Animation component's culling: the renderers it collects when it is
// culled by renderers, the bounds the scene tests when it is culled by clip
// or user bounds, and what becoming visible or invisible does to its place
// in the manager's lists. Rendering answers through AnimationCullingService.

#include "Runtime/Animation/AnimationCulling.h"

#include <algorithm>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "math/Geometry.h"

ORVEX_DEFINE_SERVICE(AnimationCullingService, NullAnimationCullingService)

// A renderer already linked to another component means two renderer-culled
// components share the hierarchy; this one gives culling up rather than
// take the renderer away from the other.
void Animation::SetupRendererCulling()
{
    ReleaseCullingRenderers();
    Transform* root = QueryComponent<Transform>();
    if (!root)
        return;
    AnimationCullingService& culling = GetService<AnimationCullingService>();
    bool shared = false;
    WalkHierarchyWhileAlive(*root, HierarchyOrder::kFathersFirst, [&](Transform& transform) {
        Renderer* renderer = shared ? nullptr : culling.FindRenderer(transform.GetGameObject());
        if (!renderer)
            return;
        if (culling.GetCullingLink(*renderer))
        {
            shared = true;
            return;
        }
        culling.SetCullingLink(*renderer, this);
        m_CullingRenderers.push_back(renderer);
    });
    if (!shared)
    {
        CheckRendererVisibility();
        return;
    }
    m_CullingType = kCullAlways;
    ReleaseCullingRenderers();
    LogStringObject(std::string("Multiple visibility culling animations in the same hierarchy, animation culling "
                                "for animation component in ") +
                        GetName() + " will be turned off.",
                    GetInstanceID());
    AddToManager();
}

void Animation::ReleaseCullingRenderers()
{
    AnimationCullingService& culling = GetService<AnimationCullingService>();
    for (Renderer* renderer : m_CullingRenderers)
        culling.SetCullingLink(*renderer, nullptr);
    m_CullingRenderers.clear();
}

void Animation::CheckRendererVisibility()
{
    AnimationCullingService& culling = GetService<AnimationCullingService>();
    SetVisible(std::any_of(m_CullingRenderers.begin(), m_CullingRenderers.end(),
                           [&](Renderer* renderer) { return culling.IsVisibleInScene(*renderer); }));
}

void Animation::RemoveCullingRenderer(Renderer& renderer)
{
    auto found = std::find(m_CullingRenderers.begin(), m_CullingRenderers.end(), &renderer);
    if (found == m_CullingRenderers.end())
        return;
    *found = m_CullingRenderers.back();
    m_CullingRenderers.pop_back();
}

// Entering the list after being out of it means frames went by unsampled:
// the update runs at once so that what is drawn next is the current pose.
void Animation::SetVisible(bool visible)
{
    m_Visible = visible;
    const bool wasListed = GetManagerNode().IsInList();
    AddToManager();
    if (!wasListed && GetManagerNode().IsInList())
        UpdateAnimation(GetTimeManager().GetCurTime());
}

AABB Animation::GetWorldAABB()
{
    const AABB& local = m_CullingType == kCullByClipBounds   ? m_ClipBounds
                        : m_CullingType == kCullByUserBounds ? m_UserAABB
                                                             : AABB::zero;
    const Transform* transform = QueryComponent<Transform>();
    return transform ? TransformBounds(local, transform->GetLocalToWorldMatrix()) : local;
}

int Animation::GetCullingLayer()
{
    return static_cast<int>(GetGameObject().GetLayer());
}

void Animation::ComputeClipBounds()
{
    AABBMinMax bounds;
    bool any = false;
    for (PPtr<AnimationClip>& entry : m_Animations)
    {
        if (AnimationClip* clip = entry.Get())
        {
            bounds.EncapsulateAABB(clip->GetBounds());
            any = true;
        }
    }
    m_ClipBounds = any ? AABB::FromMinMax(bounds) : AABB::zero;
}
