#pragma once
// What the player runtime asks of text and the immediate-mode GUI: the
// frame's GUI passes and the text mesh cache. The GUI subsystem installs its
// service at engine start; until then NullGUIService answers, and no OnGUI
// method runs.
//
// Main thread only.

#include "Runtime/Services/ServiceRegistry.h"

class Camera;

class GUIService
{
public:
    virtual ~GUIService() = default;

    // Every queued input event goes to the OnGUI methods.
    virtual void DispatchQueuedEvents() = 0;
    // Clears the input manager's text-field-input flag, then sends the repaint
    // event to the OnGUI methods so that their drawing is part of the frame.
    virtual void Repaint() = 0;

    // Drops cached text meshes unused for this many frames or more.
    virtual void CollectTextMeshes(int unusedFrames) = 0;
    // After a level load and at cleanup.
    virtual void ClearTextMeshCache() = 0;

    // After an enabled camera drew its scene: its GUI layer, if it has one.
    virtual void RenderGUILayer(Camera& camera) {}
};
ORVEX_DECLARE_SERVICE(GUIService)
