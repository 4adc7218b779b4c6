#include "Runtime/GUI/GUIManager.h"

#include "Runtime/Camera/RenderLayers/GUILayerClasses.h"
#include "Runtime/GUI/TextMeshGenerator2.h"

namespace
{
class GUIManagerService final : public GUILayerService
{
public:
    void CollectTextMeshes(int unusedFrames) override { TextMeshGenerator2::GarbageCollect(unusedFrames); }
    void ClearTextMeshCache() override { TextMeshGenerator2::Flush(); }
};

GUIManagerService s_Service;
} // namespace

void InstallGUIManager()
{
    InstallGUILayerService(&s_Service);
}

void RemoveGUIManager()
{
    TextMeshGenerator2::Flush();
    RemoveGUILayerService();
}
