#pragma once
// The GUI in a build without one: no events, no repaint, no text meshes.

#include "Runtime/GUI/GUIService.h"

class NullGUIService : public GUIService
{
public:
    void DispatchQueuedEvents() override {}
    void Repaint() override {}
    void CollectTextMeshes(int unusedFrames) override {}
    void ClearTextMeshCache() override {}
};
