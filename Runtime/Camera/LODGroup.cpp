/*
 * Ties renderers to levels of detail. Registering gives the group an index and writes that index,
 * with a mask of level bits, into the scene node of each renderer it claims; unregistering sets
 * both back to 0. The group's index has three states: -1 is unregistered, 0 is registered but
 * disabled, and above 0 is an entry in the manager. Transform messages then keep the entry's
 * reference point and size current.
 */
#include "Runtime/Camera/LODGroup.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Word.h"

ORVEX_IMPLEMENT_OBJECT(LODGroup)

namespace
{
constexpr int kScaleChangedBit = 8;
constexpr float kResetHeights[] = {0.6f, 0.3f, 0.1f};

// A renderer has a node to write only while it holds a scene handle and the scene exists.
bool IsInScene(const Renderer& renderer)
{
    return renderer.GetSceneHandle() != -1 && GetScenePtr();
}
} // namespace

template <class TransferFunction>
void LODRenderer::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(renderer, "renderer");
}

template <class TransferFunction>
void LOD::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(screenRelativeHeight, "screenRelativeHeight");
    transfer.Transfer(renderers, "renderers");
}

template <class TransferFunction>
void LODGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LocalReferencePoint, "m_LocalReferencePoint");
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_ScreenRelativeTransitionHeight, "m_ScreenRelativeTransitionHeight");
    transfer.Transfer(m_LODs, "m_LODs");
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Align();
}


// Renderers keep a pointer to their group, so it has to be cleared before the group goes.
LODGroup::~LODGroup()
{
    Unregister();
}

void LODGroup::InitializeClass()
{
    CreateLODGroupManager();
    RegisterMessageCallback(
        kClassID, kOnTransformChanged,
        [](void* receiver, int, MessageData& data) {
            // The receiver is cast to Object first and only then to LODGroup, as the untyped
            // pointer stands for an Object.
            static_cast<LODGroup*>(static_cast<Object*>(receiver))->TransformChanged(data.GetInt());
        },
        kMessageParameterInt);
}

void LODGroup::CleanupClass()
{
    DestroyLODGroupManager();
}

// Life cycle --------------------------------------------------------------------

void LODGroup::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    // Loading may have replaced the level list, so old claims are dropped before the new list is
    // registered.
    Unregister();
    if (IsActive())
        Register();
}

void LODGroup::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_LODs.size() > static_cast<size_t>(kMaximumLODLevels))
        m_LODs.resize(kMaximumLODLevels);
}

void LODGroup::ResetDefaults()
{
    Super::ResetDefaults();
    m_LocalReferencePoint = Vector3f::zero;
    m_Size = 1.0f;
    m_ScreenRelativeTransitionHeight = 0.0f;
    m_LODs.clear();
}

void LODGroup::Reset()
{
    Super::Reset();
    for (float height : kResetHeights)
    {
        LOD level;
        level.screenRelativeHeight = height;
        m_LODs.push_back(level);
    }
}

void LODGroup::Deactivate(int mode)
{
    Super::Deactivate(mode);
    Unregister();
}

void LODGroup::TransformChanged(int changeMask)
{
    LODGroupManager* manager = GetLODGroupManagerPtr();
    // Indices -1 and 0 have no entry in the manager to update.
    if (!manager || m_LODGroupIndex <= 0)
        return;
    // The world size depends on scale alone, so moving or rotating needs only the new reference
    // point.
    if (changeMask & kScaleChangedBit)
        manager->UpdateEntry(m_LODGroupIndex, *this, GetWorldReferencePoint(), GetWorldSize());
    else
        manager->UpdateReferencePoint(m_LODGroupIndex, GetWorldReferencePoint());
}

Vector3f LODGroup::GetWorldReferencePoint() const
{
    const Transform* transform = QueryComponent<Transform>();
    return transform ? transform->TransformPoint(m_LocalReferencePoint) : m_LocalReferencePoint;
}

float LODGroup::GetWorldSize() const
{
    const Transform* transform = QueryComponent<Transform>();
    const Vector3f scale = transform ? Abs(transform->GetLossyScale()) : Vector3f::one;
    // The largest axis counts, without its sign: scale (1, -3, 2) with m_Size 2 gives 6.
    return std::max(std::max(scale.x, scale.y), scale.z) * m_Size;
}

// Registration -----------------------------------------------------------------------

void LODGroup::WriteNode(Renderer& renderer, uint32_t index, uint32_t mask)
{
    if (!IsInScene(renderer))
        return;
    SceneNode& node = GetScene().GetRendererNode(renderer.GetSceneHandle());
    node.lodGroup = index;
    node.lodIndexMask = mask;
}

void LODGroup::Register()
{
    LODGroupManager* manager = GetLODGroupManagerPtr();
    if (!manager || m_LODGroupIndex != -1)
        return;
    // A disabled group still claims its renderers below, but under index 0 and without a manager
    // entry.
    if (m_Enabled)
        manager->AddLODGroup(*this, GetWorldReferencePoint(), GetWorldSize());
    else
        m_LODGroupIndex = 0;
    // Read only after the branch above, since AddLODGroup receives this group and may change its
    // index.
    const uint32_t index = static_cast<uint32_t>(m_LODGroupIndex);
    // Only eight levels have a bit in a mask, whatever the data lists.
    const size_t levelCount = std::min(m_LODs.size(), static_cast<size_t>(kMaximumLODLevels));
    for (size_t level = 0; level < levelCount; ++level)
    {
        const uint32_t bit = 1u << level;
        for (const LODRenderer& entry : m_LODs[level].renderers)
        {
            Renderer* renderer = entry.renderer.Get();
            if (!renderer)
                continue;
            // The first group to claim a renderer keeps it. One listed here in levels 0 and 2 is
            // claimed with mask 1, then gains bit 4 for a mask of 5, and is cached once. One owned
            // by another group only causes a warning.
            LODGroup* owner = renderer->GetLODGroup();
            if (!owner)
            {
                renderer->SetLODGroup(this);
                WriteNode(*renderer, index, bit);
                m_CachedRenderers.push_back(renderer);
            }
            else if (owner != this)
            {
                WarningStringObject(FormatString("Renderer '%s' is registered with more than one LODGroup ('%s' and '%s').",
                                                 renderer->GetName(), GetName(), owner->GetName()),
                                    renderer->GetInstanceID());
            }
            else if (IsInScene(*renderer))
            {
                GetScene().GetRendererNode(renderer->GetSceneHandle()).lodIndexMask |= bit;
            }
        }
    }
}

void LODGroup::Unregister()
{
    if (m_LODGroupIndex == -1)
        return;
    for (Renderer* renderer : m_CachedRenderers)
    {
        renderer->SetLODGroup(nullptr);
        WriteNode(*renderer, 0, 0);
    }
    // Cleared before the manager is called, so a SetLODGroupIndex during the removal finds no
    // renderers to write to.
    m_CachedRenderers.clear();
    LODGroupManager* manager = GetLODGroupManagerPtr();
    if (m_LODGroupIndex == 0 || !manager)
        m_LODGroupIndex = -1;
    else
        manager->RemoveLODGroup(*this);
}

// Works from the level list by instance ID, so it gives the mask for a renderer whose node has not
// been written yet. A renderer in no level gets mask 0, and a disabled or unregistered group gives
// index 0.
void LODGroup::GetLODGroupIndexAndMask(const Renderer& renderer, uint32_t& index, uint32_t& mask) const
{
    index = m_LODGroupIndex > 0 ? static_cast<uint32_t>(m_LODGroupIndex) : 0;
    mask = 0;
    const int instanceID = renderer.GetInstanceID();
    const size_t levelCount = std::min(m_LODs.size(), static_cast<size_t>(kMaximumLODLevels));
    for (size_t level = 0; level < levelCount; ++level)
    {
        for (const LODRenderer& entry : m_LODs[level].renderers)
        {
            if (entry.renderer.GetInstanceID() == instanceID)
                mask |= 1u << level;
        }
    }
}

void LODGroup::RemoveCachedRenderer(Renderer& renderer)
{
    for (size_t i = 0; i < m_CachedRenderers.size(); ++i)
    {
        if (m_CachedRenderers[i] != &renderer)
            continue;
        // The last entry fills the gap, so order is not kept. One match is enough, because
        // Register caches a renderer only when it had no group. The renderer's own group pointer
        // and node are left to the caller.
        m_CachedRenderers[i] = m_CachedRenderers[m_CachedRenderers.size() - 1];
        m_CachedRenderers.pop_back();
        return;
    }
}

void LODGroup::SetLODGroupIndex(int index)
{
    m_LODGroupIndex = index;
    for (Renderer* renderer : m_CachedRenderers)
    {
        // Nodes store the index unsigned, so -1 is written as 0 rather than wrapping to a huge
        // value. The level masks stay as they are.
        if (IsInScene(*renderer))
            GetScene().GetRendererNode(renderer->GetSceneHandle()).lodGroup = static_cast<uint32_t>(std::max(index, 0));
    }
}
