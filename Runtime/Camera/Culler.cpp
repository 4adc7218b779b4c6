/*
 * Fills a camera's visible list from the scene and keeps a set of all living cullers so that their
 * lists can be emptied together. A cull collects nodes through a callback, lets scripts react,
 * drops renderers removed meanwhile, and finally records transforms. The list belongs to the
 * caller and must stay alive as long as the culler, whose destructor still empties it.
 */
#include "Runtime/Camera/Culler.h"

#include <set>

#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// One count shared by all cullers, above zero while any RenderNestingScope exists.
int s_RenderNesting = 0;

std::set<Culler*>& GetAllCullers()
{
    // Created on first use, so a culler constructed during static initialisation also finds it
    // ready.
    static std::set<Culler*> cullers;
    return cullers;
}

constexpr const char* kFlushWhileRendering =
    "Flushing Culler but we havent completed rendering. Are you setting material.shader inside of a Render call?";
} // namespace

int GetRenderNestingCount()
{
    return s_RenderNesting;
}

RenderNestingScope::RenderNestingScope()
{
    ++s_RenderNesting;
}

RenderNestingScope::~RenderNestingScope()
{
    --s_RenderNesting;
}

Culler::Culler()
{
    GetAllCullers().insert(this);
}

Culler::~Culler()
{
    Flush();
    GetAllCullers().erase(this);
}

void Culler::Cull(CullingParameters& parameters, const IntermediateRenderers& intermediates, VisibleNodes& visible)
{
    // Scripts run during a cull could start another on the same culler, which would replace
    // m_Visible and clear the receiver list while it is being walked.
    if (m_Culling)
    {
        ErrorString("Recursive culling with the same camera is not possible");
        return;
    }
    RenderNestingScope nesting;
    m_Visible = &visible;
    m_Culling = true;
    m_WillRenderReceivers.clear();
    Orvex::Scene* scene = GetScenePtr();
    if (scene && parameters.cullingMask != 0)
        scene->CullScene(parameters, &CullCallback, this, &intermediates);
    // The order matters: messages may move or remove renderers, so removals are dropped next, and
    // only the remaining renderers are dereferenced for their transforms.
    SendWillRenderObject();
    DropPendingRemovals();
    SnapshotTransforms();
    m_Culling = false;
}

bool Culler::CullCallback(void* userData, const SceneNode& node, const AABB&)
{
    Culler& culler = *static_cast<Culler*>(userData);
    if (!node.disabled && node.needsWillRenderObject && !node.reserved)
    {
        // Only renderer components ask for the message.
        if (Renderer* renderer = dynamic_cast<Renderer*>(node.renderer))
            culler.m_WillRenderReceivers.push_back(renderer->GetInstanceID());
    }
    VisibleNodes& list = *culler.m_Visible;
    const size_t index = list.size();
    list.resize_uninitialized(index + 1, true);
    // If the list could not grow, the node is left out and the cull still gets true.
    if (list.size() != index + 1)
        return true;
    // The new entry is uninitialised. The renderer and fade are set here, the transform later by
    // SnapshotTransforms.
    VisibleNode& visible = list[index];
    visible.renderer = node.renderer;
    LODGroupManager* lods = GetLODGroupManagerPtr();
    visible.lodFade = lods ? lods->GetLODFade(node.lodGroup, node.lodIndexMask) : 0.999f;
    return true;
}

void Culler::SendWillRenderObject()
{
    Orvex::Scene* scene = GetScenePtr();
    if (!scene || m_WillRenderReceivers.empty())
        return;
    scene->SetLocked(true);
    for (int instanceID : m_WillRenderReceivers)
    {
        Object* object = Object::InstanceIDToLoadedObject(instanceID);
        if (!object || !object->IsDerivedFrom(Renderer::kClassID))
            continue;
        MessageData data;
        static_cast<Renderer*>(object)->SendMessageToGameObject(kOnWillRenderObject, data);
    }
    scene->SetLocked(false);
}

// Renderers removed or destroyed while the cull ran scripts (became-visible
// notices, animations catching up, will-render messages) are not drawn.
void Culler::DropPendingRemovals()
{
    Orvex::Scene* scene = GetScenePtr();
    if (!scene || !scene->HasPendingRemovals())
        return;
    VisibleNodes& visible = *m_Visible;
    size_t kept = 0;
    for (size_t i = 0; i < visible.size(); ++i)
    {
        // Compacts in place and keeps the order: for A, B, C with B pending, C moves to index 1
        // and the size becomes 2.
        if (!scene->IsPendingRemoval(visible[i].renderer))
            visible[kept++] = visible[i];
    }
    visible.resize_uninitialized(kept);
}

void Culler::SnapshotTransforms()
{
    for (VisibleNode& node : *m_Visible)
    {
        BaseRenderer& renderer = *node.renderer;
        if (renderer.IsTransformOrBoundsDirty())
        {
            renderer.UpdateTransformInfo();
            renderer.ClearDirtyFlags();
        }
        node.transformInfo = renderer.GetTransformInfo();
    }
}

// Does nothing before the first cull. Flushing a filled list during rendering reports an error but
// still empties it.
void Culler::Flush()
{
    if (!m_Visible)
        return;
    if (GetRenderNestingCount() != 0 && !m_Visible->empty())
        ErrorString(kFlushWhileRendering);
    m_Visible->resize_uninitialized(0);
}

void Culler::FlushAllCullers()
{
    if (GetRenderNestingCount() != 0)
        ErrorString(kFlushWhileRendering);
    for (Culler* culler : GetAllCullers())
        culler->Flush();
    if (Orvex::Scene* scene = GetScenePtr())
    {
        scene->NotifyBecameInvisible();
        scene->ClearVisibility();
    }
}
