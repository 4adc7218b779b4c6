#pragma once
// The per-camera front end of visibility: it asks the scene for the
// renderers the camera sees, sends "OnWillRenderObject" to those that asked
// for it, and then snapshots each visible renderer's transform into the
// camera's visible list, so a script that moves a renderer in
// OnWillRenderObject is drawn where it moved to.
//
// Main thread only.

#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CullingParameters.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Utilities/dynamic_array.h"

struct VisibleNode
{
    TransformInfo transformInfo;
    BaseRenderer* renderer = nullptr;
    float lodFade = 0.0f;
};
using VisibleNodes = dynamic_array<VisibleNode>;

// Non-zero exactly while some camera is culled or rendered.
int GetRenderNestingCount();
// Increments on construction, decrements on destruction.
class RenderNestingScope
{
public:
    RenderNestingScope();
    ~RenderNestingScope();
    RenderNestingScope(const RenderNestingScope&) = delete;
    RenderNestingScope& operator=(const RenderNestingScope&) = delete;
};

class Culler
{
public:
    Culler();
    ~Culler();
    Culler(const Culler&) = delete;
    Culler& operator=(const Culler&) = delete;

    void Cull(CullingParameters& parameters, const IntermediateRenderers& intermediates, VisibleNodes& visible);
    // Empties the visible list of the last cull.
    void Flush();
    bool IsCulling() const { return m_Culling; }

    // Before a level's objects go: every culler's list, then the scene's bits.
    static void FlushAllCullers();

private:
    static bool CullCallback(void* userData, const SceneNode& node, const AABB& bounds);
    void SendWillRenderObject();
    void DropPendingRemovals();
    void SnapshotTransforms();

    VisibleNodes* m_Visible = nullptr;
    // Instance IDs: a script may destroy any of them while another receives.
    std::vector<int> m_WillRenderReceivers;
    bool m_Culling = false;
};
