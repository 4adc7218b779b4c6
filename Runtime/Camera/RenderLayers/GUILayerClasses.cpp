#include "Runtime/Camera/RenderLayers/GUILayerClasses.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/GUI/GUIEventManager.h"
#include "Runtime/GUI/NullGUIScriptHost.h"
#include "Runtime/GUI/NullGUIService.h"

namespace
{
// The frame's GUI passes go to the immediate-mode GUI's event manager; the
// text mesh cache is not built yet.
class GUILayerService final : public NullGUIService
{
public:
    void DispatchQueuedEvents() override
    {
        if (IsGUIEventManager())
            GetGUIEventManager().ProcessInputEvents();
    }
    void Repaint() override
    {
        if (IsGUIEventManager())
            GetGUIEventManager().Repaint();
    }
    void RenderGUILayer(Camera& camera) override
    {
        GUILayer* layer = camera.QueryComponent<GUILayer>();
        if (layer && layer->GetEnabled())
            layer->RenderGUILayer();
    }
};

GUILayerService s_Service;
// Until the script host plugs in the managed GUI.
NullGUIScriptHost s_NullScriptHost;
} // namespace

void RegisterGUILayerClasses()
{
    RegisterClassCallbacks(GUIElement::kClassID, &GUIElement::RegisterClass, nullptr, nullptr);
    RegisterClassCallbacks(GUILayer::kClassID, &GUILayer::RegisterClass, &GUILayer::InitializeClass,
                           &GUILayer::CleanupClass);
    RegisterClassCallbacks(GUIText::kClassID, &GUIText::RegisterClass, nullptr, nullptr);
    RegisterClassCallbacks(GUITexture::kClassID, &GUITexture::RegisterClass, nullptr, nullptr);
}

void InstallGUILayerService()
{
    InstallService<GUIService>(&s_Service);
    if (!IsGUIEventManager())
        InitGUIEventManager(s_NullScriptHost);
}

void RemoveGUILayerService()
{
    InstallService<GUIService>(nullptr);
    CleanupGUIEventManager();
}
